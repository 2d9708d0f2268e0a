#pragma once

#include "editor/StateManager.h"
#include "platform/ImageDecoder.h"
#include "platform/NamedPasteboard.h"
#include "platform/Scheduler.h"

#include <QFile>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace lumaveil {

// How an image reaches the editor: the share hand-off file in the app-group folder, the named
// pasteboard, the general clipboard, or the file picker. Whatever arrives goes through the document's
// one door, document.open, which fits it to 4096 pixels on its longer side and starts its history.
class ImageIntake : public QObject {
    Q_OBJECT
public:
    static constexpr int maxDimension = EditorDocument::maxDimension;
    static inline const QString containerFileName = QStringLiteral("shared_image.jpg");
    static inline const QString markerFileName = QStringLiteral("debug_extension_ran.txt");
    static inline const QString pasteboardName = QStringLiteral("LumaveilSharedImage");

    ImageIntake(StateManager& state, platform::Scheduler& scheduler, QObject* parent = nullptr);

    // The check run on appearance, on activation and on "CheckClipboardForSharedImage":
    // the container file, else the pasteboards.
    void checkForIncomingImage();

    // Claims and loads the hand-off file; true when an image was found and its hand-over queued.
    bool loadSharedContainerImage();

    // Hand-off files claimed by a process that has since died would stay hidden for good: the newest goes
    // back under the hand-off name when there is no newer hand-off, the rest are removed.
    static void recoverAbandonedClaims(const QString& container);

    void loadPasteboardImage();

    // Ctrl+V: the clipboard's image, asked for, replaces the picture; false when it holds none.
    // The clipboard keeps it, and the automatic check does not take it once more.
    bool pasteClipboardImage();
    // An image dropped on the window as data (a dropped file goes through takePickedFile).
    bool takeDroppedImage(const QImage& image);

    // A picked file, decoded within bounds on a worker so a large photo never holds the window; the result
    // lands on the main thread. A file that can't be taken leaves the selection as it was, with a console
    // line and the message popup saying why. pickedFileDone tells either way.
    void takePickedFile(const QString& path);

    static inline const QString notAnImageText = QStringLiteral("This file is not an image.");
    static inline const QString tooLargeText = QStringLiteral("This image is too large to open.");
    static inline const QString cannotOpenText = QStringLiteral("This image could not be opened.");
    static QString problemText(platform::DecodedImage::Problem problem);

    // Seams for tests: runs between claiming the hand-off file and decoding it; removes a file.
    std::function<void()> afterClaim;
    std::function<bool(const QString& path)> removeFile = [](const QString& path) { return QFile::remove(path); };

signals:
    void pickedFileDone(bool taken);

private:
    void applyImage(const QImage& image, const QString& closingLine);
    void takeClipboardImage(const QImage& image);
    void finishPickedFile(const platform::DecodedImage& decoded);
    void showProblem(platform::DecodedImage::Problem problem);

    StateManager& state_;
    platform::Scheduler& scheduler_;
    // Hand-off files that loaded but could not be removed, so they are not taken again.
    QSet<QByteArray> consumedStuckFiles_;
    // The last image taken from the general clipboard, which stays there for the user.
    QByteArray takenClipboardDigest_;
};

}  // namespace lumaveil
