/*
 * Builds the gallery that shows the filter bar's and the frame bar's tiles over a painted sample
 * picture. The picture is drawn once with QPainter and given to a StateManager, which also
 * receives a chosen filter and device frame before any bar is built. Each screen builds its bar on
 * that state and the shared ProgramServices, shows it, and then widens it to the full width of its
 * row. Members are built in declaration order, so the manual scheduler is in place before the
 * picture, the state and the services.
 */
#include "FilterScreens.h"

#include "ProgramServices.h"
#include "editor/StateManager.h"
#include "platform/Scheduler.h"
#include "tools/FilterBarView.h"
#include "tools/FrameBarView.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace gallery {

using namespace lumaveil;

// The canvas is 960 by 1280, a 3:4 portrait. The sky gradient covers the top 760 rows, and the
// hills path closes along the bottom edge, so the grass fills everything under the curve.
QImage filterSamplePicture() {
    QImage image(960, 1280, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 760);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(250, 200, 150));
    p.fillRect(0, 0, 960, 760, sky);
    p.setBrush(QColor(255, 230, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(700, 330), 90, 90);
    QPainterPath hills(QPointF(0, 760));
    hills.cubicTo(250, 560, 520, 820, 960, 600);
    hills.lineTo(960, 1280);
    hills.lineTo(0, 1280);
    QLinearGradient grass(0, 600, 0, 1280);
    grass.setColorAt(0, QColor(90, 170, 70));
    grass.setColorAt(1, QColor(20, 70, 30));
    p.fillPath(hills, grass);
    const QColor colours[] = {QColor(220, 40, 40), QColor(250, 160, 30), QColor(40, 90, 220),
                              QColor(240, 240, 240), QColor(20, 20, 20)};
    // Five tiles, each 130 wide, start every 165 pixels from x 80. The last one starts at 80 + 4 ×
    // 165 = 740 and ends at 870, inside the 960 width.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF(80 + i * 165, 940, 130, 200), 18, 18);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 80, 960, 100), Qt::AlignCenter, QStringLiteral("Lumaveil 15:30"));
    return image;
}

namespace {

// Wide enough for every tile, so the row needs no arrows.
int wholeRowWidth(const OptionStrip& bar) {
    // The width is taken from the content widget's minimum size hint, so it counts every tile even
    // when the visible strip is narrower. The strip's leading margin is then added on top.
    return bar.scrollArea()->widget()->minimumSizeHint().width() + OptionStrip::leadingMargin;
}

class FilterGallery final : public Gallery {
public:
    FilterGallery() {
        // The original size is read from the picture itself, 960 by 1280, so the state and the
        // displayed document agree.
        state_.document().show(picture_);
        state_.setOriginalSize(QSizeF(picture_.size()));
        state_.setFilterOption(FilterOption::sepiaTone);
        state_.setDeviceFrameOption(DeviceFrameOption::iphoneTitanium);
    }

    QList<Screen> screens() override {
        return {
            {QStringLiteral("filter_tiles"),
             [this] {
                 auto filters = std::make_unique<FilterBarView>(state_, services_.get());
                 filters->setStyleSheet(QStringLiteral("background: #1c1c1e;"));
                 filters->resize(1100, 120);
                 filters->show();
                 // This runs the work the bar queued on the manual clock, then lets the content
                 // widget resize to the tiles that work produced. Only after both steps is the row
                 // width measured.
                 scheduler_->runPending();
                 filters->scrollArea()->widget()->adjustSize();
                 filters->resize(wholeRowWidth(*filters), filters->sizeHint().height());
                 return std::unique_ptr<QWidget>(std::move(filters));
             }},
            {QStringLiteral("frame_tiles"),
             [this] {
                 // The frame bar is given only the notifications service, and its width is
                 // measured straight after it is shown, with no pending work run first.
                 auto frames = std::make_unique<FrameBarView>(state_, services_.get().notifications);
                 frames->setStyleSheet(QStringLiteral("background: #1c1c1e;"));
                 frames->show();
                 frames->resize(wholeRowWidth(*frames), frames->sizeHint().height());
                 return std::unique_ptr<QWidget>(std::move(frames));
             }},
        };
    }

private:
    // The bars' thumbnails render on the shared clock: installed before the services read it.
    platform::ScopedManualScheduler scheduler_;
    // This is built once per gallery and shared, through state_, by both screens.
    const QImage picture_ = filterSamplePicture();
    StateManager state_;
    ProgramServices services_;
};

}  // namespace

std::unique_ptr<Gallery> filterGallery() {
    return std::make_unique<FilterGallery>();
}

}  // namespace gallery
