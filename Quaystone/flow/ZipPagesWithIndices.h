#pragma once

#include "Config.h"

#include <QList>

#include <utility>

namespace quaystone {

// Each onboarding page with its position, counted from 0 in list order. The pager tells pages apart
// by position, so two equal pages still make two pages.
QList<std::pair<qsizetype, Config::Onboard::Page>> zipPagesWithIndices(
    const QList<Config::Onboard::Page>& pages);

}  // namespace quaystone
