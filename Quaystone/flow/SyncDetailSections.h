/*
 * Declares the sections widget that SyncDetailView scrolls. It owns its view model, rebuilds its
 * rows, summary and footers whenever the monitor or the model changes, and exposes those pieces
 * through accessors.
 */
#pragma once

#include "SyncDetailRow.h"
#include "SyncDetailView.h"

#include <QLabel>
#include <QPointer>

class QAbstractButton;

class QVBoxLayout;

namespace quaystone {

class SyncDetailViewModel;

// The screen's two sections over its own model, redrawn whenever the monitor or the model changes.
class SyncDetailView::Sections : public QWidget {
public:
    Sections(std::function<void()> onSyncNow, platform::SyncMonitor& monitor, QWidget* parent = nullptr);

    SyncDetailViewModel* vm() const { return vm_; }
    QList<Row*> rows() const;
    Row* row(const QString& title) const;
    QAbstractButton* syncNowButton() const { return syncNow_; }
    QWidget* syncProgress() const { return progress_; }
    QLabel* summaryLabel() const { return summaryText_; }
    QStringList footerLines() const;

    void syncNowAction();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void refreshSyncNow();
    QWidget* buildSyncNow();
    QWidget* buildSummaryRow();
    void addHeader(QVBoxLayout* column, const QString& text);

    std::function<void()> onSyncNow_;
    platform::SyncMonitor& monitor_;
    // Created with this as parent, so it lives exactly as long as the sections.
    SyncDetailViewModel* vm_;
    QVBoxLayout* layout_;
    QPointer<QWidget> content_;
    // Outlives every rebuild; each new content widget takes it back in.
    QAbstractButton* syncNow_ = nullptr;
    QWidget* progress_ = nullptr;
    // Replaced on every rebuild; the QPointer goes null when the old summary row is deleted.
    QPointer<QLabel> summaryText_;
};

}  // namespace quaystone
