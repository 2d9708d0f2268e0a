#pragma once

#include "Toaster.h"

#include <QWidget>

namespace quaystone {

class ActivityIndicator;
class LimitedTextLabel;

// A progress toast: a spinner with an optional one-line secondary caption, on the toast panel.
class ToastProgressView : public QWidget {
    Q_OBJECT
public:
    explicit ToastProgressView(Toaster::Progress progress, QWidget* parent = nullptr);

    const Toaster::Progress& progress() const { return progress_; }
    LimitedTextLabel* captionLabel() const { return caption_; }
    ActivityIndicator* indicator() const { return indicator_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Toaster::Progress progress_;
    ActivityIndicator* indicator_;
    LimitedTextLabel* caption_ = nullptr;
};

}  // namespace quaystone
