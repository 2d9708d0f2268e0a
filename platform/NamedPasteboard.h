#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// A pasteboard another program can leave an image on, by name. The desktop has no such thing, so it
// is a user-only folder in the runtime folder holding one image file.
class NamedPasteboard {
public:
    // The pasteboard when it exists; never creates it. Names are plain words (no '/', no dot first).
    static std::optional<NamedPasteboard> open(const QString& name);
    // Creates it when missing (the sending side, and tests).
    static std::optional<NamedPasteboard> openOrCreate(const QString& name);

    // Its image, decoded within bounds (longer side at most `fitWithin` when given); null when none.
    QImage image(int fitWithin = 0) const;
    // Replaces its image whole; on failure the old image stays and `error` says why.
    bool setImage(const QImage& image, QString* error = nullptr);
    // Removes its image.
    void clearImage() const;

    QString folder() const { return folder_; }

private:
    explicit NamedPasteboard(QString folder) : folder_(std::move(folder)) {}
    static std::optional<QString> folderFor(const QString& name);
    QString imagePath() const;

    QString folder_;
};

}  // namespace platform
