/*
 * A widget that shows a loaded image or a placeholder for an optional URL. Loads start when the
 * widget is shown or when a new URL is set while it is visible. Each load is tagged with the URL
 * it was started for, and apply drops any result whose URL is no longer current. rebuild swaps the
 * single child widget: content built from the image when there is one, else the placeholder. The
 * default loader downloads through the shared ImageCache, then reads the cached image.
 */
#include "services/CachedAsyncImage.h"

#include "services/ImageCache.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace quaystone {

CachedAsyncImage::CachedAsyncImage(std::optional<QUrl> url, Content content, Placeholder placeholder,
                                   QWidget* parent)
    : QWidget(parent),
      url_(std::move(url)),
      content_(std::move(content)),
      placeholder_(std::move(placeholder)),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setAlignment(Qt::AlignCenter);
    rebuild();
}

void CachedAsyncImage::setUrl(std::optional<QUrl> url) {
    // Setting the same URL again starts no reload.
    if (url == url_) return;
    url_ = std::move(url);
    // Hidden, the next showing loads it.
    if (url_ && isVisible()) loadAsyncImage();
}

void CachedAsyncImage::setLoader(Loader loader) {
    loader_ = std::move(loader);
}

CachedAsyncImage::Loader CachedAsyncImage::cacheLoader(std::shared_ptr<ImageCache> cache) {
    // The lambda captures the shared cache, keeping it alive for as long as the loader exists.
    return [cache](const QUrl& url) {
        return cache->downloadImage(url)
            .then(QtFuture::Launch::Sync,
                  [cache, url](QFuture<void> downloaded) {
                      try {
                          // waitForFinished rethrows a failed download; catching it still lets the
                          // cache be read.
                          downloaded.waitForFinished();
                      } catch (...) {
                          // An image stored earlier may still be there.
                      }
                      return cache->cachedImage(url);
                  })
            .unwrap()
            .onFailed([] { return std::optional<QImage>(); });
    };
}

void CachedAsyncImage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show, such as restoring a minimised window, starts no reload.
    if (!event->spontaneous()) loadAsyncImage();
}

void CachedAsyncImage::loadAsyncImage() {
    if (!url_) return;
    // The shared cache is only reached for the first load, and only if no loader was set.
    if (!loader_) loader_ = cacheLoader(ImageCache::shared());
    const QUrl loadedFor = *url_;
    // With `this` as context the result comes back on the main thread, and never after the widget is gone.
    loader_(loadedFor).then(
        this, [this, loadedFor](std::optional<QImage> image) { apply(loadedFor, std::move(image)); });
}

void CachedAsyncImage::apply(const QUrl& loadedFor, std::optional<QImage> image) {
    // A result for an earlier URL is dropped, so the image and its signal always match url_.
    if (url_ != loadedFor) return;
    uxImage_ = std::move(image);
    rebuild();
    emit uxImageChanged();
}

void CachedAsyncImage::rebuild() {
    // shown_ is a QPointer, so a child already destroyed elsewhere reads as null here and is not
    // deleted twice.
    delete shown_;
    shown_ =
        uxImage_ ? (content_ ? content_(*uxImage_) : nullptr) : (placeholder_ ? placeholder_() : nullptr);
    if (shown_) layout_->addWidget(shown_, 0, Qt::AlignCenter);
}

}  // namespace quaystone
