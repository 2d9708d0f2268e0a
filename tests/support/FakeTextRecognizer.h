#pragma once

#include "platform/TextRecognizer.h"

#include <QThread>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace testsupport {

// A recogniser whose observations are given as data; it records where and how it was asked.
class FakeTextRecognizer : public platform::TextRecognizer {
public:
    explicit FakeTextRecognizer(std::vector<platform::TextObservation> observations = {})
        : observations_(std::move(observations)) {}
    ~FakeTextRecognizer() override { finishBackgroundWork(); }

    Result recognize(const QImage&, const QStringList& codes) override {
        std::lock_guard lock(mutex_);
        ++calls_;
        lastCodes_ = codes;
        lastThread_ = QThread::currentThread();
        return {observations_, error_, {}};
    }

    QStringList installedModels() override {
        std::lock_guard lock(mutex_);
        return installed_;
    }
    void setInstalledModels(const QStringList& models) {
        std::lock_guard lock(mutex_);
        installed_ = models;
    }
    QString modelsFolder() override {
        std::lock_guard lock(mutex_);
        return modelsFolder_;
    }
    void setModelsFolder(const QString& folder) {
        std::lock_guard lock(mutex_);
        modelsFolder_ = folder;
    }

    void setError(const QString& error) {
        std::lock_guard lock(mutex_);
        error_ = error;
    }
    int calls() const { return calls_; }
    QStringList lastCodes() const {
        std::lock_guard lock(mutex_);
        return lastCodes_;
    }
    QThread* lastThread() const {
        std::lock_guard lock(mutex_);
        return lastThread_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<platform::TextObservation> observations_;
    QString error_;
    QStringList installed_;
    QString modelsFolder_;
    std::atomic<int> calls_{0};
    QStringList lastCodes_;
    QThread* lastThread_ = nullptr;
};

// One line whose top reading is `text`; a character range's box is looked up by its (start, end) in
// `rangeBoxes`, and a range not listed has no box.
inline platform::TextObservation fakeLine(const QString& text, const QRectF& lineBox,
                                          std::map<std::pair<qsizetype, qsizetype>, QRectF> rangeBoxes = {}) {
    auto rangeBox = [rangeBoxes](qsizetype start, qsizetype end) -> std::optional<QRectF> {
        const auto it = rangeBoxes.find({start, end});
        if (it == rangeBoxes.end()) return std::nullopt;
        return it->second;
    };
    return {lineBox, {platform::TextCandidate(text, 1.0, rangeBox)}};
}

}  // namespace testsupport
