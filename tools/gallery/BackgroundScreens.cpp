#include "BackgroundScreens.h"

#include "ProgramServices.h"
#include "editor/OptionTraits.h"
#include "editor/StateManager.h"
#include "platform/Scheduler.h"
#include "tools/BackgroundViewController.h"

#include <QPainter>

namespace gallery {

using namespace lumaveil;

namespace {

// A 4:3 screenshot-like picture: a window with a title bar and lines of text.
QImage samplePicture() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 252));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, 800, 64, QColor(52, 58, 70));
    p.setBrush(QColor(236, 95, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(32, 32), 10, 10);
    p.setPen(QColor(40, 40, 48));
    QFont font = p.font();
    font.setPixelSize(30);
    p.setFont(font);
    const char* lines[] = {"Order 4417 is on its way", "Reference: 88-1023-XK", "Delivery between 9 and 12",
                           "Questions? Write to the shop"};
    int y = 140;
    for (const char* line : lines) {
        p.drawText(60, y, QString::fromLatin1(line));
        y += 90;
    }
    return image;
}

class BackgroundGallery final : public Gallery {
public:
    QList<Screen> screens() override {
        QList<Screen> screens;
        for (BackgroundOption option : allCases<BackgroundOption>())
            screens.append({QStringLiteral("background_%1").arg(rawValue(option)),
                            [this, option] { return withBackground(option); }});
        return screens;
    }

private:
    // The tool with its gradient added, as it shows once its delayed set-up has run. It keeps its own state.
    std::unique_ptr<QWidget> withBackground(BackgroundOption option) {
        auto* state = new StateManager;
        state->setImageHeight(640);
        state->document().show(picture_);
        state->setBackgroundOption(option);
        auto tool = std::make_unique<BackgroundViewController>(*state, services_.get());
        state->setParent(tool.get());  // after the tool's own children, so it goes last
        tool->resize(1280, 800);
        tool->setBackgroundImage(picture_);
        tool->show();
        scheduler_->advance(BackgroundViewController::setUpDelay);
        tool->addBackground();
        return tool;
    }

    platform::ScopedManualScheduler scheduler_;
    const QImage picture_ = samplePicture();
    ProgramServices services_;
};

}  // namespace

std::unique_ptr<Gallery> backgroundGallery() {
    return std::make_unique<BackgroundGallery>();
}

}  // namespace gallery
