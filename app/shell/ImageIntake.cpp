#include "ImageIntake.h"

#include "DeepLinks.h"
#include "editor/ImageResizers.h"
#include "platform/Console.h"
#include "platform/ImageDecoder.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/Scheduler.h"
#include "platform/WorkerPools.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <signal.h>

#include <unistd.h>

namespace lumaveil {
namespace {

void log(const QString& line) { platform::consoleLine(QStringLiteral("DEBUG: ") + line); }

QString sizeText(const QImage& image) {
    const QSizeF s = image.deviceIndependentSize();
    return QStringLiteral("(%1, %2)").arg(s.width()).arg(s.height());
}

// Identifies a file by what it holds, to recognise one already taken.
QByteArray fingerprint(const QString& path) {
    const std::unique_ptr<QFile> file = platform::RegularFile::openForReading(path);
    if (!file) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(file.get());
    return hash.result();
}

// Identifies an image by its pixels, whatever format the clipboard handed it in.
QByteArray imageDigest(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4));
    return hash.result();
}

}  // namespace

ImageIntake::ImageIntake(StateManager& state, platform::Scheduler& scheduler, QObject* parent)
    // Two decoding threads: the newest picture never waits behind more than one it overtook, and memory holds
    // at most the two.
    : QObject(parent),
      state_(state),
      scheduler_(scheduler),
      decodes_(&platform::workerPool("picture-decoding", 2)) {
    connect(&decodes_, &LatestDecode::busyChanged, this, &ImageIntake::decodingChanged);
}

bool ImageIntake::StuckFiles::holds(const QString& path) {
    {
        QMutexLocker lock(&mutex);
        if (fingerprints.isEmpty()) return false;
    }
    const QByteArray print = fingerprint(path);
    QMutexLocker lock(&mutex);
    return fingerprints.contains(print);
}

void ImageIntake::StuckFiles::add(const QString& path) {
    const QByteArray print = fingerprint(path);
    QMutexLocker lock(&mutex);
    fingerprints.insert(print);
}

void ImageIntake::checkForIncomingImage() {
    loadSharedContainerImage([this](bool opened) {
        if (!opened) loadPasteboardImage();
    });
}

void ImageIntake::loadSharedContainerImage(std::function<void(bool opened)> checked) {
    const auto nothingTaken = [&checked] {
        log(QStringLiteral("========== END SHARED IMAGE CHECK =========="));
        if (checked) checked(false);
    };
    log(QStringLiteral("========== CHECKING FOR SHARED IMAGE IN CONTAINER =========="));
    const auto container = platform::Paths::appGroupDir();
    if (!container) {
        log(QStringLiteral("❌ Failed to get shared container URL in main app"));
        if (checked) checked(false);
        return;
    }
    log(QStringLiteral("Shared container URL: ") + DeepLinks::loggable(*container));
    const QString filePath = *container + QLatin1Char('/') + containerFileName;
    log(QStringLiteral("Looking for image at: ") + DeepLinks::loggable(filePath));
    recoverAbandonedClaims(*container, &claimsInUse_);

    const QString markerPath = *container + QLatin1Char('/') + markerFileName;
    if (QFileInfo::exists(markerPath)) {
        if (const std::unique_ptr<QFile> marker = platform::RegularFile::openForReading(markerPath)) {
            const QByteArray bytes = marker->read(4096);  // only ever logged: keep it short
            log(QStringLiteral("✅ Extension DID run at: ") + DeepLinks::loggable(QString::fromUtf8(bytes)));
        }
    } else {
        log(QStringLiteral("⚠️ No debug file found - extension may not have run"));
    }

    QDir dir(*container);
    if (dir.exists()) {
        QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (QString& name : names) name = DeepLinks::loggable(name);
        log(QStringLiteral("Files in shared container: [") + names.join(QStringLiteral(", ")) + QLatin1Char(']'));
    } else {
        log(QStringLiteral("Could not list files in container: no such folder"));
    }

    const QFileInfo info(filePath);
    if (!info.exists() || info.isSymLink() || !info.isFile()) {
        if (info.exists() || info.isSymLink()) log(QStringLiteral("❌ Failed to load UIImage from file"));
        else log(QStringLiteral("❌ No shared image file found at path"));
        return nothingTaken();
    }
    log(QStringLiteral("✅ Found shared image file!"));

    // Claim the file here, at once: a newer hand-off written meanwhile lands under the old name, unread by
    // us and so never deleted by us, and a second check finds nothing to take twice. Each claim has a name
    // of its own, so a second one never lands on a first still being read. Reading it is the worker's.
    const QString claimName = QStringLiteral(".shared_image.claimed.%1.%2").arg(getpid()).arg(++claimCount_);
    const QString claimed = *container + QLatin1Char('/') + claimName;
    const HandOffFile file{filePath, claimed, QFile::rename(filePath, claimed)};
    if (file.renamed) claimsInUse_.insert(claimName);
    const QString name = takeHandOffName(*container);
    decodes_.start(
        readHandOff(file),
        [this, checked, name, file](const std::optional<platform::DecodedImage>& decoded) {
            finishHandOff(decoded, name, file, checked);
        },
        [this, file] { returnHandOff(file); });
}

// Runs on a worker: everything it touches is its own or guarded. The file stays where it is: the main
// thread removes it once the picture is open or refused, and gives it back when a newer picture wins.
LatestDecode::Job ImageIntake::readHandOff(const HandOffFile& file) const {
    return [file, stuck = consumedStuckFiles_, afterClaim = afterClaim](
               const LatestDecode::Superseded& superseded) -> std::optional<platform::DecodedImage> {
        const QString readPath = file.readPath();
        if (stuck->holds(readPath)) {
            log(QStringLiteral("Shared image file was already taken; leaving it"));
            if (file.renamed) QFile::rename(file.claimed, file.path);
            log(QStringLiteral("========== END SHARED IMAGE CHECK =========="));
            return std::nullopt;
        }
        if (afterClaim) afterClaim();

        const platform::DecodedImage decoded =
            platform::ImageDecoder::decodeFile(readPath, maxDimension, superseded);
        if (decoded.problem == platform::DecodedImage::Problem::stopped) {
            log(QStringLiteral("A newer picture came first; the shared image stays for a later check"));
            return decoded;
        }
        if (decoded.image.isNull()) {
            log(QStringLiteral("❌ Failed to load UIImage from file"));
            log(QStringLiteral("Dropped an unreadable shared image file: ") +
                DeepLinks::loggable(decoded.error));
            log(QStringLiteral("========== END SHARED IMAGE CHECK =========="));
            return decoded;
        }
        log(QStringLiteral("✅ Successfully loaded shared image from container (size: ") +
            sizeText(decoded.image) + QLatin1Char(')'));
        return decoded;
    };
}

void ImageIntake::removeHandOff(const HandOffFile& file) {
    claimsInUse_.remove(QFileInfo(file.claimed).fileName());
    const QString readPath = file.readPath();
    if (removeFile(readPath)) {
        log(QStringLiteral("✅ Removed shared image file"));
        return;
    }
    log(QStringLiteral("Failed to remove shared image file: ") + DeepLinks::loggable(readPath));
    consumedStuckFiles_->add(readPath);
    if (file.renamed) QFile::rename(file.claimed, file.path);  // where a later check recognises it
}

void ImageIntake::returnHandOff(const HandOffFile& file) {
    claimsInUse_.remove(QFileInfo(file.claimed).fileName());
    // Renaming never replaces: a newer hand-off under the name keeps it, and this claim waits for a check.
    if (file.renamed && QFile::rename(file.claimed, file.path))
        log(QStringLiteral("Gave the overtaken shared image back for a later check"));
}

QString ImageIntake::takeHandOffName(const QString& container) {
    const QString path = container + QLatin1Char('/') + nameFileName;
    QString why;
    const std::optional<QByteArray> bytes = platform::RegularFile::readAll(path, 1024, &why);
    if (!bytes) return {};
    QFile::remove(path);
    // A name only, never a path: it goes into the window's title.
    return QFileInfo(QString::fromUtf8(*bytes).trimmed()).fileName();
}

void ImageIntake::finishHandOff(const std::optional<platform::DecodedImage>& decoded, const QString& name,
                                const HandOffFile& file, const std::function<void(bool)>& checked) {
    if (decoded && !decoded->image.isNull()) {
        log(QStringLiteral("Setting image in StateManager..."));
        openInAnnotate(
            decoded->image, name,
            QStringLiteral("✅ Set shared image in state manager and switched to annotate category"),
            [this, file, checked](bool opened) {
                removeHandOff(file);
                if (checked) checked(opened);
            },
            [this, file] { returnHandOff(file); });
        return;
    }
    if (decoded) {
        showProblem(decoded->problem);
        removeHandOff(file);
        emit pictureDone(false);
    } else {
        claimsInUse_.remove(QFileInfo(file.claimed).fileName());  // the worker put it back
    }
    if (checked) checked(false);
}

void ImageIntake::recoverAbandonedClaims(const QString& container, const QSet<QString>* ownClaimsInUse) {
    // The process's id, then (since claims got names of their own) the claim's number.
    static const QRegularExpression claimName(
        QStringLiteral("^\\.shared_image\\.claimed\\.([0-9]{1,10})(\\.[0-9]{1,20})?$"));
    struct Claim {
        QString path;
        QDateTime modified;
    };
    std::vector<Claim> abandoned, overtaken;
    const QFileInfoList entries = QDir(container).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = claimName.match(entry.fileName());
        if (!match.hasMatch() || !entry.isFile() || entry.isSymLink()) continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == getpid()) {
            if (ownClaimsInUse && !ownClaimsInUse->contains(entry.fileName()))
                overtaken.push_back({entry.filePath(), entry.lastModified()});
            continue;
        }
        // kill(pid, 0) tells whether the process still exists without touching it.
        if (pid == getpid() || pid > std::numeric_limits<pid_t>::max() ||
            !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
            continue;
        abandoned.push_back({entry.filePath(), entry.lastModified()});
    }
    const QString handOff = container + QLatin1Char('/') + containerFileName;
    const auto handOffWaiting = [&handOff] {
        return QFileInfo::exists(handOff) || QFileInfo(handOff).isSymLink();
    };
    const auto newestFirst = [](const Claim& a, const Claim& b) { return a.modified > b.modified; };
    // The newest overtaken picture is the one a user waits for; the others wait their turn.
    std::sort(overtaken.begin(), overtaken.end(), newestFirst);
    if (!overtaken.empty() && !handOffWaiting() && QFile::rename(overtaken.front().path, handOff))
        log(QStringLiteral("Took back an overtaken shared image"));
    if (abandoned.empty()) return;
    std::sort(abandoned.begin(), abandoned.end(), newestFirst);
    const bool waiting = handOffWaiting();
    for (size_t i = 0; i < abandoned.size(); ++i) {
        const QString name = DeepLinks::loggable(abandoned[i].path.section(QLatin1Char('/'), -1));
        if (i == 0 && !waiting && QFile::rename(abandoned[i].path, handOff)) {
            log(QStringLiteral("Took back a hand-off claimed by a process that is gone: ") + name);
        } else if (QFile::remove(abandoned[i].path)) {
            log(QStringLiteral("Removed a hand-off claimed by a process that is gone: ") + name);
        }
    }
}

void ImageIntake::loadPasteboardImage() {
    log(QStringLiteral("========== CHECKING CLIPBOARD =========="));
    if (auto pasteboard = platform::NamedPasteboard::open(pasteboardName)) {
        log(QStringLiteral("Found custom pasteboard"));
        const QImage image = pasteboard->image(maxDimension);
        if (!image.isNull()) {
            log(QStringLiteral("✅ Found image in custom pasteboard (size: ") + sizeText(image) + QLatin1Char(')'));
            const platform::NamedPasteboard board = *pasteboard;
            scheduler_.mainAsync(this, [this, image, board] {
                applyImage(image,
                           QStringLiteral("✅ Set custom pasteboard image in state manager and switched to annotate category"));
                board.clearImage();
                log(QStringLiteral("Cleared custom pasteboard"));
            });
            return;
        }
        log(QStringLiteral("Custom pasteboard exists but has no image"));
    } else {
        log(QStringLiteral("Custom pasteboard does not exist"));
    }

    // The clipboard is the user's: it never replaces a photo being edited, is never cleared, and an
    // image already taken from it is not taken again.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!state_.selectedImage().isNull()) {
        log(QStringLiteral("Editing a photo: general pasteboard left alone"));
    } else if (decoding()) {
        log(QStringLiteral("A picture is on its way: general pasteboard left alone"));
    } else if (data && data->hasImage()) {
        const QImage image = clipboard->image();
        if (image.isNull()) {
            log(QStringLiteral("❌ No image found in general pasteboard"));
        } else if (imageDigest(image) == takenClipboardDigest_) {
            log(QStringLiteral("General pasteboard image was already taken; leaving it"));
        } else {
            log(QStringLiteral("✅ Found image in general pasteboard (size: ") + sizeText(image) + QLatin1Char(')'));
            scheduler_.mainAsync(this, [this, image] {
                if (!state_.selectedImage().isNull() || decoding()) return;  // a photo arrived meanwhile
                takeClipboardImage(image);
            });
        }
    } else {
        log(QStringLiteral("❌ No image found in general pasteboard"));
    }
    log(QStringLiteral("========== END CLIPBOARD CHECK =========="));
}

bool ImageIntake::pasteClipboardImage() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QImage image = data && data->hasImage() ? clipboard->image() : QImage();
    if (image.isNull()) {
        log(QStringLiteral("❌ No image found in general pasteboard"));
        return false;
    }
    takeClipboardImage(image);
    return true;
}

void ImageIntake::takeClipboardImage(const QImage& image) {
    takenClipboardDigest_ = imageDigest(image);
    applyImage(image, QStringLiteral("✅ Set general pasteboard image in state manager and switched to annotate category"));
}

bool ImageIntake::takeDroppedImage(const QImage& image) {
    if (image.isNull()) return false;
    applyImage(image, QStringLiteral("✅ Set dropped image in state manager and switched to annotate category"));
    return true;
}

// Pictures already in memory are fitted on the worker, and wait their turn behind any picture on its way.
void ImageIntake::applyImage(const QImage& image, const QString& closingLine) {
    decodes_.start(
        [image](const LatestDecode::Superseded& superseded) -> std::optional<platform::DecodedImage> {
            if (superseded()) return platform::DecodedImage{{}, {}, platform::DecodedImage::Problem::stopped};
            return platform::DecodedImage{resizedToMaxDimension(image, maxDimension), {}, {}};
        },
        [this, closingLine](const std::optional<platform::DecodedImage>& fitted) {
            if (fitted) openInAnnotate(fitted->image, {}, closingLine);
        });
}

void ImageIntake::openInAnnotate(const QImage& image, const QString& name, const QString& closingLine,
                                 std::function<void(bool)> opened, std::function<void()> overtaken) {
    openWhenAllowed(
        [this, image, name, closingLine] {
            // The markup tool first: the picture then opens in it alone, not in a tool that would start its
            // history only to hand over.
            state_.setCategoryOption(CategoryOption::annotate);
            pictureName_ = name;
            state_.document().open(image);
            log(closingLine);
        },
        std::move(opened), std::move(overtaken));
}

bool ImageIntake::openPictureHasChanges() const {
    // The first entry is the picture as it came; strokes not yet merged count as a change too.
    return !state_.selectedImage().isNull() && state_.document().undoSteps() > 1;
}

void ImageIntake::openWhenAllowed(std::function<void()> open, std::function<void(bool)> opened,
                                  std::function<void()> overtaken) {
    auto answer = [this, open = std::move(open), opened = std::move(opened)](bool replace) {
        if (replace) open();
        else log(QStringLiteral("Kept the edited picture; the new one was not opened"));
        emit pictureDone(replace);
        if (opened) opened(replace);
    };
    if (!openPictureHasChanges()) return answer(true);
    // A newer picture arriving while the question is open takes it over: the answer is about the last one.
    if (auto previous = std::exchange(pendingOvertaken_, std::move(overtaken))) previous();
    pendingAnswer_ = std::move(answer);
    if (replaceAlert_) return;
    const auto decide = [self = QPointer<ImageIntake>(this)](bool replace) {
        if (!self) return;
        self->pendingOvertaken_ = {};
        if (auto pending = std::exchange(self->pendingAnswer_, {})) pending(replace);
    };
    replaceAlert_ = new ConfirmationAlert(alertParent_, replaceTitle, replaceMessage, tr("Replace"),
                                          [decide] { decide(true); }, tr("Keep"));
    // Any other way out (Keep, Escape, closing it) keeps the picture being edited.
    connect(replaceAlert_, &QDialog::finished, this, [decide] { decide(false); });
    replaceAlert_->open();
}

void ImageIntake::takePickedFile(const QString& path) {
    decodes_.start(
        [path](const LatestDecode::Superseded& superseded) -> std::optional<platform::DecodedImage> {
            return platform::ImageDecoder::decodeFile(path, maxDimension, superseded);
        },
        [this, name = QFileInfo(path).fileName()](const std::optional<platform::DecodedImage>& decoded) {
            if (decoded) finishPickedFile(*decoded, name);
        });
}

void ImageIntake::finishPickedFile(const platform::DecodedImage& decoded, const QString& name) {
    if (decoded.image.isNull()) {
        log(QStringLiteral("Could not open the picked image: ") + DeepLinks::loggable(decoded.error));
        showProblem(decoded.problem);
        emit pictureDone(false);
        return;
    }
    openWhenAllowed(
        [this, image = decoded.image, name] {
            pictureName_ = name;
            state_.document().open(image);
        },
        {});
}

QString ImageIntake::problemText(platform::DecodedImage::Problem problem) {
    switch (problem) {
        case platform::DecodedImage::Problem::notAnImage: return notAnImageText;
        case platform::DecodedImage::Problem::tooLarge: return tooLargeText;
        default: return cannotOpenText;
    }
}

void ImageIntake::showProblem(platform::DecodedImage::Problem problem) {
    // The message first, so the popup never shows the previous text.
    state_.setPopupMessage(PopupMessage::error(problemText(problem)));
    state_.setShowMessagePopup(true);
}

}  // namespace lumaveil
