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
    // popup says why) or was taken before; a picture overtaken by a newer one ends with no call. The file
    // leaves the container only once its picture is open or the user was told why not; one overtaken goes
    // back for a later check.
    void loadSharedContainerImage(std::function<void(bool opened)> checked = {});

    // Hand-off files claimed by a process that has since died would stay hidden for good: the newest goes
    // back under the hand-off name when there is no newer hand-off, the rest are removed. Given the names of
    // this process's claims still in use, its other claims (overtaken while a newer hand-off held the name)
    // go back too once the name is free; they are never removed.
    static void recoverAbandonedClaims(const QString& container,
                                       const QSet<QString>* ownClaimsInUse = nullptr);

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

    // Seams for tests: runs on the worker between claiming the hand-off file and decoding it; removes a file.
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

    // A hand-off file this intake claimed, read under its claim, or where it was when the claim failed.
    struct HandOffFile {
        QString path;
        QString claimed;
        bool renamed = false;
        QString readPath() const { return renamed ? claimed : path; }
    };

    void applyImage(const QImage& image, const QString& closingLine);
    void openInAnnotate(const QImage& image, const QString& name, const QString& closingLine,
                        std::function<void(bool)> opened = {}, std::function<void()> overtaken = {});
    // Runs `open` at once over an untouched picture, else after the user's answer; `opened` hears the
    // outcome, `overtaken` that a newer picture took the question over.
    void openWhenAllowed(std::function<void()> open, std::function<void(bool)> opened,
                         std::function<void()> overtaken = {});
    bool openPictureHasChanges() const;
    void takeClipboardImage(const QImage& image);
    void finishPickedFile(const platform::DecodedImage& decoded, const QString& name);
    void finishHandOff(const std::optional<platform::DecodedImage>& decoded, const QString& name,
                       const HandOffFile& file, const std::function<void(bool)>& checked);
    // The picture is open, refused by the user, or the user was told it can't be: the file goes.
    void removeHandOff(const HandOffFile& file);
    // A newer picture came first: the file goes back under the hand-off name for a later check, or stays
    // claimed while a newer hand-off holds that name.
    void returnHandOff(const HandOffFile& file);
    // Takes the hand-off's name file away and gives the bare file name it holds.
    static QString takeHandOffName(const QString& container);
    LatestDecode::Job readHandOff(const HandOffFile& file) const;
    void showProblem(platform::DecodedImage::Problem problem);

    StateManager& state_;
    platform::Scheduler& scheduler_;
    LatestDecode decodes_;
    std::shared_ptr<StuckFiles> consumedStuckFiles_ = std::make_shared<StuckFiles>();
    // Names of this intake's claims on hand-off files not yet opened, told or given back.
    QSet<QString> claimsInUse_;
    quint64 claimCount_ = 0;
    // The last image taken from the general clipboard, which stays there for the user.
    QByteArray takenClipboardDigest_;
    QString pictureName_;
    QPointer<QWidget> alertParent_;
    QPointer<ConfirmationAlert> replaceAlert_;
    // What the open question decides: a newer picture arriving meanwhile takes the question over.
    std::function<void(bool replace)> pendingAnswer_;
    std::function<void()> pendingOvertaken_;
};

}  // namespace lumaveil
