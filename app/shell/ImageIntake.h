#pragma once

#include "LatestDecode.h"
#include "editor/StateManager.h"
#include "platform/ImageDecoder.h"
#include "platform/NamedPasteboard.h"
#include "platform/Scheduler.h"
#include "tools/ConfirmationAlert.h"

#include <QFile>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace lumaveil {

// How an image reaches the editor: the share hand-off file in the app-group folder, the named
// pasteboard, the general clipboard, or the file picker. Every picture is read, decoded and fitted on a
// worker, the last one asked for winning, then goes through the document's one door, document.open,
// which starts its history. A picture with changes (more than its first history entry) is not replaced
// without asking: the user keeps it or takes the new one. pictureDone tells how each request that was
// not overtaken ended.
class ImageIntake : public QObject {
    Q_OBJECT
public:
    static constexpr int maxDimension = EditorDocument::maxDimension;
    static inline const QString containerFileName = QStringLiteral("shared_image.jpg");
    static inline const QString markerFileName = QStringLiteral("debug_extension_ran.txt");
    static inline const QString pasteboardName = QStringLiteral("LumaveilSharedImage");
    // Beside the hand-off file: the name of the file it was made from, for the window's title.
    static inline const QString nameFileName = QStringLiteral("shared_image.name");

    ImageIntake(StateManager& state, platform::Scheduler& scheduler, QObject* parent = nullptr);

    // The check run on appearance, on activation and on "CheckClipboardForSharedImage":
    // the container file, else the pasteboards.
    void checkForIncomingImage();

    // Claims the hand-off file and reads it on a worker. `checked` hears, on the main thread, whether a
    // picture opened: false at once when there is none to take, later when it could not be read (the
    // popup says why) or was taken before; a picture overtaken by a newer one ends with no call.
    void loadSharedContainerImage(std::function<void(bool opened)> checked = {});

    // Hand-off files claimed by a process that has since died would stay hidden for good: the newest goes
    // back under the hand-off name when there is no newer hand-off, the rest are removed.
    static void recoverAbandonedClaims(const QString& container);

    void loadPasteboardImage();

    // Ctrl+V: the clipboard's image, asked for, replaces the picture once fitted; false when it holds none.
    // The clipboard keeps it, and the automatic check does not take it once more.
    bool pasteClipboardImage();
    // An image dropped on the window as data (a dropped file goes through takePickedFile).
    bool takeDroppedImage(const QImage& image);

    // A picked file, decoded within bounds on a worker so a large photo never holds the window; the result
    // lands on the main thread. A file that can't be taken leaves the selection as it was, with a console
    // line and the message popup saying why.
    void takePickedFile(const QString& path);

    // A picture is on its way (the editor shows it is busy).
    bool decoding() const { return decodes_.busy(); }

    // The file name of the picture last opened; empty for one without a file (pasted, dropped as data).
    QString pictureName() const { return pictureName_; }

    // Where the question "replace the edited picture?" opens (the window); while it is open, the alert.
    void setAlertParent(QWidget* parent) { alertParent_ = parent; }
    ConfirmationAlert* replaceAlert() const { return replaceAlert_; }
    static inline const QString replaceTitle = QStringLiteral("Replace the picture you are editing?");
    static inline const QString replaceMessage =
        QStringLiteral("Its changes and their history are discarded. Keep it to go on editing.");

    static inline const QString notAnImageText = QStringLiteral("This file is not an image.");
    static inline const QString tooLargeText = QStringLiteral("This image is too large to open.");
    static inline const QString cannotOpenText = QStringLiteral("This image could not be opened.");
    static QString problemText(platform::DecodedImage::Problem problem);

    // Seams for tests: runs between claiming the hand-off file and decoding it; removes a file.
    std::function<void()> afterClaim;
    std::function<bool(const QString& path)> removeFile = [](const QString& path) { return QFile::remove(path); };

signals:
    // A request ended: the picture opened, or it could not be taken.
    void pictureDone(bool opened);
    void decodingChanged(bool decoding);

private:
    // Hand-off files that loaded but could not be removed, so they are not taken again; the workers add to it.
    struct StuckFiles {
        QMutex mutex;
        QSet<QByteArray> fingerprints;
        // The file's contents were taken before; reads it only when some file is stuck.
        bool holds(const QString& path);
        void add(const QString& path);
    };

    void applyImage(const QImage& image, const QString& closingLine);
    void openInAnnotate(const QImage& image, const QString& name, const QString& closingLine,
                        std::function<void(bool)> opened = {});
    // Runs `open` at once over an untouched picture, else after the user's answer; `opened` hears the outcome.
    void openWhenAllowed(std::function<void()> open, std::function<void(bool)> opened);
    bool openPictureHasChanges() const;
    void takeClipboardImage(const QImage& image);
    void finishPickedFile(const platform::DecodedImage& decoded, const QString& name);
    void finishHandOff(const std::optional<platform::DecodedImage>& decoded, const QString& name,
                       const std::function<void(bool)>& checked);
    // Takes the hand-off's name file away and gives the bare file name it holds.
    static QString takeHandOffName(const QString& container);
    LatestDecode::Job readHandOff(const QString& filePath, const QString& claimed, bool renamed) const;
    void showProblem(platform::DecodedImage::Problem problem);

    StateManager& state_;
    platform::Scheduler& scheduler_;
    LatestDecode decodes_;
    std::shared_ptr<StuckFiles> consumedStuckFiles_ = std::make_shared<StuckFiles>();
    // The last image taken from the general clipboard, which stays there for the user.
    QByteArray takenClipboardDigest_;
    QString pictureName_;
    QPointer<QWidget> alertParent_;
    QPointer<ConfirmationAlert> replaceAlert_;
    // What the open question decides: a newer picture arriving meanwhile takes the question over.
    std::function<void(bool replace)> pendingAnswer_;
};

}  // namespace lumaveil
