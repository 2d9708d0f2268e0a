#include "TextRecognizer.h"

#include "WorkerPools.h"
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <condition_variable>
#include <mutex>

namespace platform {
namespace {
// A pool of its own so recognition never waits behind, or starves, other background work.
QThreadPool& recognitionDispatch() { return workerPool("recognition", 2); }
// Looking through the models' folders may start an engine: never behind a recognition.
QThreadPool& modelQuestions() { return workerPool("recognition-models", 1); }
}  // namespace

struct TextRecognizer::Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;

    // Counts one recognition from now until it goes out of scope.
    struct Ticket {
        explicit Ticket(std::shared_ptr<Running> running) : running(std::move(running)) {
            std::lock_guard lock(this->running->mutex);
            ++this->running->count;
        }
        Ticket(const Ticket&) = delete;
        ~Ticket() {
            if (!running) return;
            std::lock_guard lock(running->mutex);
            if (--running->count == 0) running->ended.notify_all();
        }
        std::shared_ptr<Running> running;
    };
};

TextRecognizer::TextRecognizer() : running_(std::make_shared<Running>()) {}

TextRecognizer::~TextRecognizer() { finishBackgroundWork(); }

int TextRecognizer::backgroundWork() const {
    std::lock_guard lock(running_->mutex);
    return running_->count;
}

void TextRecognizer::finishBackgroundWork() {
    std::unique_lock lock(running_->mutex);
    running_->ended.wait(lock, [this] { return running_->count == 0; });
}

QFuture<TextRecognizer::Result> TextRecognizer::recognizeInBackground(const QImage& image,
                                                                     const QStringList& codes) {
    auto ticket = std::make_shared<Running::Ticket>(running_);
    return QtConcurrent::run(&recognitionDispatch(), [this, image, codes, ticket]() mutable {
        lowerThisThreadsPriority();
        Result result = recognize(image, codes);
        ticket.reset();
        return result;
    });
}

QFuture<QStringList> TextRecognizer::installedModelsInBackground() {
    auto ticket = std::make_shared<Running::Ticket>(running_);
    return QtConcurrent::run(&modelQuestions(), [this, ticket]() mutable {
        QStringList models = installedModels();
        ticket.reset();
        return models;
    });
}

void TextRecognizer::recognizeAsync(const QImage& image, const QStringList& codes, QObject* context, Done done) {
    QPointer<QObject> guard(context);
    auto ticket = std::make_shared<Running::Ticket>(running_);
    recognitionDispatch().start([this, image, codes, guard, ticket, done = std::move(done)]() mutable {
        lowerThisThreadsPriority();
        Result result = recognize(image, codes);
        ticket.reset();
        // Queued to the application object, which lives on the main thread; the context is checked
        // there, where it can't die under us.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard) done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

QRectF imageRectForNormalizedRect(const QRectF& normalized, int width, int height) {
    return {normalized.x() * width, normalized.y() * height, normalized.width() * width,
            normalized.height() * height};
}

}  // namespace platform
