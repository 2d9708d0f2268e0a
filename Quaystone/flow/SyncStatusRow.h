#pragma once

#include "platform/SyncMonitor.h"

#include <QWidget>

#include <functional>

namespace quaystone {

class BorderedLabel;

// A settings-list row: the summary's symbol and colour beside "Status"; a click pushes the
// destination the host gives onto the nearest navigation stack. It follows the monitor live.
class SyncStatusRow : public QWidget {
    Q_OBJECT
public:
    using Destination = std::function<QWidget*()>;

    explicit SyncStatusRow(Destination destination,
                           platform::SyncMonitor& monitor,
                           QWidget* parent = nullptr);

    BorderedLabel* label() const { return label_; }
    QString symbolName() const;

private:
    void rebuild();

    Destination destination_;
    platform::SyncMonitor& monitor_;
    QWidget* link_ = nullptr;
    BorderedLabel* label_ = nullptr;
};

}  // namespace quaystone
