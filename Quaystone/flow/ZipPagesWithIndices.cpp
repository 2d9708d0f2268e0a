/*
 * Pairs each onboarding page with its zero-based position, copying the pages in list order into a
 * list reserved to the input's size.
 */
#include "ZipPagesWithIndices.h"

namespace quaystone {

QList<std::pair<qsizetype, Config::Onboard::Page>> zipPagesWithIndices(
    const QList<Config::Onboard::Page>& pages) {
    QList<std::pair<qsizetype, Config::Onboard::Page>> zipped;
    zipped.reserve(pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) zipped.append({i, pages[i]});
    return zipped;
}

}  // namespace quaystone
