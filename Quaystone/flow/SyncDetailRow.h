#pragma once

#include "SyncDetailView.h"

namespace quaystone {

// One line of the sync screen: a symbol, the title over an optional subtitle, and an indicator.
class SyncDetailView::Row : public QWidget {
public:
    enum class Indicator { unknown, progress, failure, success };

    Row(QString symbol, QString title, QString subtitle, Indicator indicator, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    const QString& title() const { return title_; }
    const QString& subtitle() const { return subtitle_; }
    Indicator indicator() const { return indicator_; }

    static Indicator phaseIndicator(platform::SyncMonitor::PhaseState state);
    static Indicator networkIndicator(std::optional<bool> available);
    static Indicator accountIndicator(platform::CloudAccountStatus status);

private:
    QWidget* indicatorView();

    QString symbol_;
    QString title_;
    QString subtitle_;
    Indicator indicator_;
};

}  // namespace quaystone
