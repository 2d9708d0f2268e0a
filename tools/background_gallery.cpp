// Renders the background tool, with one sample picture over each of its ten gradients, to PNG files,
// since no screen of the app shows it yet: background_gallery [output folder].
#include "ProgramServices.h"
#include "tools/BackgroundViewController.h"

#include "editor/OptionTraits.h"
#include "editor/StateManager.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace lumaveil;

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMAVEIL_GALLERY_DIR));
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    // The tool keeps an undo history and counts shares: both go to a scratch folder, not the user's.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    platform::Paths::overrideRoot(scratch.path());
    platform::UserDefaults defaults(scratch.filePath(QStringLiteral("preferences.cbor")));
    platform::UserDefaults::setStandard(&defaults);
    platform::ManualScheduler scheduler;
    platform::Scheduler::setShared(&scheduler);
    ProgramServices services;

    bool ok = true;
    const QImage picture = samplePicture();
    for (BackgroundOption option : allCases<BackgroundOption>()) {
        StateManager state;
        state.setImageHeight(640);
        state.document().show(picture);
        state.setBackgroundOption(option);
        BackgroundViewController tool(state, services.get());
        tool.resize(1280, 800);
        tool.setBackgroundImage(picture);
        tool.show();
        scheduler.advance(BackgroundViewController::setUpDelay);
        tool.addBackground();
        const QString path = dir.filePath(QStringLiteral("background_%1.png").arg(rawValue(option)));
        const bool saved = tool.grab().toImage().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        ok &= saved;
    }
    platform::Scheduler::setShared(nullptr);
    platform::UserDefaults::setStandard(nullptr);
    platform::Paths::clearOverrides();
    return ok ? 0 : 1;
}
