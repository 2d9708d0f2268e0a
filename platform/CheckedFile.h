#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// Replaces a file whole, or not at all. Bytes go to a new file beside the target; every write is
// checked, the file is synced to the disk, closed (which can fail too) and only then renamed over the
// target. QSaveFile can't be trusted for this: Qt 6.4 renames a file whose last flush failed, so a full
// disk turned old data into an empty or cut file. On any failure the target stays as it was, the new
// file is removed and errorString() gives the system's reason ("No space left on device").
// A target that is a link is replaced by the file, never written through.
class CheckedFile {
public:
    enum class Step { open, write, sync, close, rename };
    // Test seam: called before each step; a non-zero errno makes that step fail with it.
    using FaultHook = std::function<int(Step step, const QString& path)>;
    static void setFaultHook(FaultHook hook);

    explicit CheckedFile(QString path);
    ~CheckedFile();  // removes the new file unless it was committed
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Makes the new file with `permissions`; without them an existing target's permissions are
    // kept, else the umask decides.
    bool open(std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    bool write(const QByteArray& bytes);
    // Sync, close and rename; false (and the target untouched) when any of them fails.
    bool commit();
    // Drops the new file; the target stays as it was.
    void cancel();

    QString errorString() const { return error_; }

    // The whole round: open, write, commit. On failure `error` gets the reason.
    static bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                           std::optional<QFileDevice::Permissions> permissions = std::nullopt);

private:
    bool fail(int errorNumber);
    bool faulted(Step step);

    QString path_;
    QString tempPath_;
    int fd_ = -1;
    QString error_;
};

}  // namespace platform
