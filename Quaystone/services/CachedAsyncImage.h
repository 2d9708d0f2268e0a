#pragma once

#include <QFuture>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace quaystone {

class ImageCache;

// Shows the image of an address through the image cache, with a placeholder until it is there. It
// loads when shown and when the address changes to another address; set to nothing, it does nothing and
// keeps the image shown. A result is applied only while its address is still the current one, so a
// slow load of an earlier address never replaces the current picture, and only while the widget exists.
class CachedAsyncImage : public QWidget {
    Q_OBJECT

public:
    using Content = std::function<QWidget*(const QImage&)>;
    using Placeholder = std::function<QWidget*()>;
    // Loads the image of an address; nothing when there is none. Never fails.
    using Loader = std::function<QFuture<std::optional<QImage>>(const QUrl&)>;

    CachedAsyncImage(std::optional<QUrl> url, Content content, Placeholder placeholder,
                     QWidget* parent = nullptr);

    const std::optional<QUrl>& url() const { return url_; }
    void setUrl(std::optional<QUrl> url);

    const std::optional<QImage>& uxImage() const { return uxImage_; }

    // The default loads through ImageCache::shared().
    void setLoader(Loader loader);
    // Download (its errors dropped), then read the stored image (a failure is nothing).
    static Loader cacheLoader(std::shared_ptr<ImageCache> cache);

signals:
    // A load for the current address has finished and its result is shown.
    void uxImageChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadAsyncImage();
    void apply(const QUrl& loadedFor, std::optional<QImage> image);
    void rebuild();

    std::optional<QUrl> url_;
    Content content_;
    Placeholder placeholder_;
    Loader loader_;
    std::optional<QImage> uxImage_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> shown_;
};

}  // namespace quaystone
