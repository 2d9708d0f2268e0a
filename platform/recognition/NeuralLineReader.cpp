#include "NeuralLineReader.h"

#include "platform/Console.h"
#include "InParallel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <opencv2/core.hpp>

#include <chrono>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <numeric>
#include <utility>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Threads that scale a screen's lines before they are sent: the cores the worker reads on are idle
// until then.
constexpr unsigned kPrepareThreads = 4;
constexpr quint32 kMagic = 0x3252564c;  // "LVR2"
constexpr quint32 kDetectMagic = 0x3344564c;  // "LVD3"
constexpr int kDetectStride = 32;
// Lines in one batch, and how much wider than the narrowest the widest may be (padding costs time).
constexpr std::size_t kBatch = 12;
constexpr double kBatchSpread = 1.6;
// The widest line sent; longer lines are squeezed (the model reads them worse, but reads them).
constexpr int kMaxWidth = NeuralLineReader::kHeight * 60;
// Node, the runtime and two models loading: a few seconds, and many more on a loaded machine.
constexpr int kStartTimeoutMs = 45000;
constexpr qint64 kMinuteMs = 60000;
constexpr qint64 kFirstBackOffMs = 1000;
constexpr qint64 kMaxBackOffMs = 30000;
// The longest answer line taken from the worker, and all the answer lines of one read together: a
// dozen lines' characters are a few tens of kilobytes, so a reply past these is a fault, not a
// reading, and the app's memory stays bounded whatever the worker sends.
constexpr qsizetype kMaxAnswerLine = 1 << 20;
constexpr qsizetype kMaxAnswerBytes = 8 << 20;
// What is kept of the worker's standard error, and of the one line said of a failure.
constexpr qsizetype kErrorTail = 8192;
constexpr qsizetype kReasonLength = 300;

qint64 steadyMs() {
    return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// The line of a worker's standard error that says why it failed: Node's error line above its
// stack, or the worker's own word, else the last line it wrote.
QString failureReason(const QByteArray& tail) {
    const QList<QByteArray> lines = tail.split('\n');
    QByteArray last;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QByteArray line = it->trimmed();
        if (line.isEmpty() || line.startsWith("at ") || line.startsWith("Node.js v") || line.startsWith('^') ||
            line == "{" || line == "}")
            continue;
        if (last.isEmpty()) last = line;
        if (line.contains("Error") || line.startsWith("line-reader:")) {
            last = line;
            break;
        }
    }
    return QString::fromUtf8(last.left(kReasonLength));
}

void appendU32(QByteArray& bytes, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes.append(char((value >> (8 * i)) & 0xff));
}

// An RGB888 picture's red, green and blue planes one after another: the models' own layout, so
// the worker hands the bytes on as they are.
void appendPlanes(QByteArray& bytes, const QImage& rgb) {
    const qsizetype plane = qsizetype(rgb.width()) * rgb.height(), at = bytes.size();
    bytes.resize(at + 3 * plane);
    uchar* out = reinterpret_cast<uchar*>(bytes.data()) + at;
    const cv::Mat pixels(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                         std::size_t(rgb.bytesPerLine()));
    cv::Mat planes[3];
    for (int c = 0; c < 3; ++c) planes[c] = cv::Mat(rgb.height(), rgb.width(), CV_8UC1, out + c * plane);
    cv::split(pixels, planes);
}

QImage scaledLine(const QImage& line) {
    const int width = std::clamp(int(std::lround(double(line.width()) * NeuralLineReader::kHeight /
                                                 std::max(1, line.height()))),
                                 8, kMaxWidth);
    return line.scaled(width, NeuralLineReader::kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}
// How much column `x` of an RGB888 line varies from top to bottom: 0 for a column of one colour.
int columnVariation(const QImage& line, int x) {
    int sum = 0;
    for (int y = 1; y < line.height(); ++y) {
        const uchar* above = line.constScanLine(y - 1) + 3 * x;
        const uchar* here = line.constScanLine(y) + 3 * x;
        for (int c = 0; c < 3; ++c) sum += std::abs(int(here[c]) - int(above[c]));
    }
    return sum;
}

// A blank this wide at a cut is a word space, wider than the gaps between letters.
constexpr int kSpaceBlank = NeuralLineReader::kHeight / 3;

// The readings of a line's pieces as one reading of the whole line, in its pixels.
NeuralLineReader::Reading joined(const std::vector<NeuralLineReader::Reading>& pieces,
                                 const std::vector<NeuralLineReader::Cut>& cuts) {
    NeuralLineReader::Reading whole = pieces.front();
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const NeuralLineReader::Reading& piece = pieces[k];
        const NeuralLineReader::Cut& cut = cuts[k - 1];
        if (cut.blank >= kSpaceBlank && !whole.text.endsWith(QLatin1Char(' ')) &&
            !piece.text.startsWith(QLatin1Char(' '))) {
            whole.text += QLatin1Char(' ');
            whole.centres.push_back(cut.x);
            whole.probabilities.push_back(1);
            whole.seconds.emplace_back();
        }
        whole.text += piece.text;
        for (double c : piece.centres) whole.centres.push_back(c + cut.x);
        whole.probabilities.insert(whole.probabilities.end(), piece.probabilities.begin(), piece.probabilities.end());
        whole.seconds.insert(whole.seconds.end(), piece.seconds.begin(), piece.seconds.end());
    }
    return whole;
}
}  // namespace

std::vector<NeuralLineReader::Cut> NeuralLineReader::pieceCuts(const QImage& image, int maxWidth) {
    if (image.width() <= maxWidth || maxWidth < 2) return {};
    const QImage line = image.convertToFormat(QImage::Format_RGB888);
    // A piece more than the fewest that fit, where that leaves room to look for a blank.
    const int slack = maxWidth * 3 / 4;
    const int count = (line.width() + slack - 1) / slack;
    std::vector<int> variation(std::size_t(line.width()));
    for (int x = 0; x < line.width(); ++x) variation[std::size_t(x)] = columnVariation(line, x);
    std::vector<Cut> cuts;
    int from = 0;
    for (int k = 1; k < count; ++k) {
        // Near the even cut, but never leaving a piece wider than allowed on either side.
        const int even = from + (line.width() - from) / (count - k + 1);
        const int first = std::max(from + 1, std::max(even - maxWidth / 4, line.width() - (count - k) * maxWidth));
        const int last = std::min(from + maxWidth, even + maxWidth / 4);
        const int least = *std::min_element(variation.begin() + first, variation.begin() + last + 1);
        Cut best{last, 0};
        for (int x = first; x <= last;) {
            if (variation[std::size_t(x)] != least) {
                ++x;
                continue;
            }
            int end = x;
            while (end <= last && variation[std::size_t(end)] == least) ++end;
            // The widest blank; of equally wide ones, the nearest the even cut.
            const Cut here{(x + end) / 2, least == 0 ? end - x : 0};
            if (here.blank > best.blank || (here.blank == best.blank && std::abs(here.x - even) < std::abs(best.x - even)))
                best = here;
            x = end;
        }
        cuts.push_back(best);
        from = best.x;
    }
    return cuts;
}

// Spaces are left out: the reader is often unsure where a word ends, never what it read.
double NeuralLineReader::Reading::meanProbability() const {
    const QList<uint> chars = text.toUcs4();
    double sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < probabilities.size() && i < std::size_t(chars.size()); ++i)
        if (!QChar::isSpace(char32_t(chars[qsizetype(i)]))) sum += probabilities[i], ++n;
    return n > 0 ? sum / n : 0;
}

double NeuralLineReader::Reading::minProbability() const {
    const QList<uint> chars = text.toUcs4();
    double least = 1;
    bool any = false;
    for (std::size_t i = 0; i < probabilities.size() && i < std::size_t(chars.size()); ++i)
        if (!QChar::isSpace(char32_t(chars[qsizetype(i)]))) least = std::min(least, probabilities[i]), any = true;
    return any ? least : 0;
}

NeuralLineReader::NeuralLineReader(QString node, QString script, QString dataFolder)
    : clock(steadyMs),
      node_(std::move(node)),
      script_(std::move(script)),
      dataFolder_(std::move(dataFolder)) {}

NeuralLineReader::~NeuralLineReader() {
    std::lock_guard lock(mutex_);
    stopLocked();
}

bool NeuralLineReader::start() {
    std::lock_guard lock(mutex_);
    return startLocked();
}

QString NeuralLineReader::lastFailure() {
    std::lock_guard lock(mutex_);
    return lastFailure_;
}

bool NeuralLineReader::startLocked() {
    if (socket_ >= 0) return true;
    const qint64 now = clock();
    if (now < nextStartAt_) return false;  // backing off after a failure
    while (!startTimes_.empty() && startTimes_.front() <= now - kMinuteMs) startTimes_.pop_front();
    if (startTimes_.size() >= std::size_t(kMaxStartsPerMinute)) return false;  // a crash loop
    startTimes_.push_back(now);
    const qint64 began = steadyMs();
    if (!spawnLocked()) {
        failedLocked(steadyMs() - began >= kStartTimeoutMs
                         ? QStringLiteral("did not say it was ready within %1 s").arg(kStartTimeoutMs / 1000)
                         : QStringLiteral("did not start"));
        return false;
    }
    // What it said while it started (a model run as it is, no detector) is news; what it says later
    // is kept for the reason of a failure.
    takeErrors(false);
    for (const QByteArray& line : std::exchange(errorTail_, {}).split('\n'))
        if (line.startsWith("line-reader:")) consoleLine(QStringLiteral("text recognition: ") + QString::fromUtf8(line));
    return true;
}

void NeuralLineReader::failedLocked(const QString& what) {
    stopLocked();
    const QString reason = failureReason(std::exchange(errorTail_, {}));
    lastFailure_ = reason.isEmpty() ? what : what + QStringLiteral(": ") + reason;
    backOffMs_ = backOffMs_ == 0 ? kFirstBackOffMs : std::min(kMaxBackOffMs, backOffMs_ * 2);
    nextStartAt_ = clock() + backOffMs_;
}

void NeuralLineReader::answeredLocked() {
    backOffMs_ = 0;
    lastFailure_.clear();
}

// Takes what the worker wrote to its standard error off the socket, keeping the end of it; with
// `untilClosed`, up to its end (the worker has exited).
void NeuralLineReader::takeErrors(bool untilClosed) {
    while (errors_ >= 0) {
        pollfd p{errors_, POLLIN, 0};
        const int ready = ::poll(&p, 1, untilClosed ? 200 : 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char chunk[4096];
        const ssize_t n = ::recv(errors_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            ::close(errors_);
            errors_ = -1;
            return;
        }
        errorTail_.append(chunk, n);
        if (errorTail_.size() > kErrorTail) errorTail_.remove(0, errorTail_.size() - kErrorTail);
    }
}

bool NeuralLineReader::spawnLocked() {
    // Two sockets: Node shuts down the writing half of its standard input, which would end a
    // shared one's answers too. Sockets rather than pipes, so a dead worker is an error, not a signal.
    // A third for its standard error, read for the reason when it fails.
    int in[2], out[2], err[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return false;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, out) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, err) != 0) {
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    const QByteArray node = node_.toLocal8Bit(), script = script_.toLocal8Bit(), data = dataFolder_.toLocal8Bit();
    // The worker collects its garbage once the requests in hand are answered: a screen's line
    // images and readings are tens of megabytes outside the JavaScript heap, which its collector
    // otherwise frees late.
    char gc[] = "--expose-gc";
    char* argv[] = {const_cast<char*>(node.constData()), gc, const_cast<char*>(script.constData()),
                    const_cast<char*>(data.constData()), nullptr};
    // One malloc arena for all its threads: each thread's own arena would keep what its session
    // set-up freed, tens of megabytes the others could have used.
    std::vector<QByteArray> variables{QByteArrayLiteral("MALLOC_ARENA_MAX=1")};
    for (char** v = environ; *v; ++v)
        if (!QByteArray(*v).startsWith("MALLOC_ARENA_MAX=")) variables.emplace_back(*v);
    std::vector<char*> envp;
    for (QByteArray& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, node.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[1]);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        for (int fd : {in[0], out[0], err[0]}) ::close(fd);
        errorTail_ = QStringLiteral("cannot run %1: %2").arg(node_, QString::fromLocal8Bit(std::strerror(rc))).toUtf8();
        return false;
    }
    input_ = in[0];
    socket_ = out[0];
    errors_ = err[0];
    pid_ = pid;
    buffered_.clear();
    errorTail_.clear();
    qsizetype budget = kMaxAnswerLine;
    const auto ready = readLine(steadyMs() + kStartTimeoutMs, budget);
    if (!ready) return false;
    const QJsonObject said = QJsonDocument::fromJson(*ready).object();
    const QString alphabet = said.value(QLatin1String("alphabet")).toString();
    alphabet_ = alphabet.isEmpty() ? nullptr : std::make_shared<const ModelAlphabet>(alphabet);
    return said.value(QLatin1String("ready")).toBool();
}

void NeuralLineReader::stopLocked() {
    if (input_ >= 0) ::close(input_);  // the worker exits when its input closes
    if (socket_ >= 0) ::close(socket_);
    input_ = socket_ = -1;
    if (pid_ > 0) {
        // A worker stuck in a batch gets a moment, then is stopped.
        bool exited = false;
        for (int i = 0; i < 50 && !exited; ++i) {
            exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (!exited) usleep(10000);
        }
        if (!exited) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_ = -1;
    takeErrors(true);  // all it wrote before it exited
    if (errors_ >= 0) ::close(errors_);
    errors_ = -1;
}

bool NeuralLineReader::sendAll(const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(input_, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

// Waits until `deadline` (steady milliseconds) for more of the worker's answer; false when it is late
// or gone. What it writes to its standard error meanwhile is taken off, so it never blocks on a full
// socket.
bool NeuralLineReader::fill(qint64 deadline) {
    for (;;) {
        pollfd p[2]{{socket_, POLLIN, 0}, {errors_, POLLIN, 0}};
        const qint64 left = deadline - steadyMs();
        if (left <= 0) return false;
        const int ready = ::poll(p, errors_ >= 0 ? 2 : 1, int(std::min<qint64>(left, 60000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) continue;  // the loop's top tells whether the deadline has passed
        if (p[1].revents) takeErrors(false);
        if (!p[0].revents) continue;
        char chunk[65536];
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffered_.append(chunk, n);
        return true;
    }
}

// One answer line, by `deadline`, of at most `budget` bytes (taken off the budget); nullopt when it is
// late, the worker is gone, or the line runs past the budget or the longest line taken.
std::optional<QByteArray> NeuralLineReader::readLine(qint64 deadline, qsizetype& budget) {
    const qsizetype most = std::min(budget, kMaxAnswerLine);
    qsizetype searched = 0;
    for (;;) {
        const qsizetype end = buffered_.indexOf('\n', searched);
        if (end >= 0) {
            if (end + 1 > most) return std::nullopt;
            budget -= end + 1;
            QByteArray line = buffered_.left(end);
            buffered_.remove(0, end + 1);
            return line;
        }
        searched = buffered_.size();
        if (searched > most) return std::nullopt;
        if (!fill(deadline)) return std::nullopt;
    }
}

std::optional<QByteArray> NeuralLineReader::readBytes(qsizetype count, qint64 deadline) {
    while (buffered_.size() < count)
        if (!fill(deadline)) return std::nullopt;
    QByteArray bytes = buffered_.left(count);
    buffered_.remove(0, count);
    return bytes;
}

// A line's reading as the worker answered it, every number checked against the line it was sent:
// nullopt for a reading that does not fit it (a fault: the worker is replaced).
std::optional<NeuralLineReader::Reading> NeuralLineReader::readingOf(const QJsonObject& answer, int sentWidth) {
    const auto number = [](const QJsonValue& v, double least, double most) -> std::optional<double> {
        if (!v.isDouble()) return std::nullopt;
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < least || d > most) return std::nullopt;
        return d;
    };
    const QJsonValue text = answer.value(QLatin1String("text"));
    // The model's output columns cover the line; there are never more of them than its pixels. A line
    // read beside wider ones has a share of their run's columns, the last of them partly past its end.
    const auto steps = number(answer.value(QLatin1String("steps")), 1, sentWidth);
    const auto width = number(answer.value(QLatin1String("width")), sentWidth, sentWidth);
    const QJsonArray chars = answer.value(QLatin1String("chars")).toArray();
    if (!text.isString() || !steps || !width || double(chars.size()) > std::round(*steps)) return std::nullopt;
    Reading r;
    r.text = text.toString();
    r.step = *width / *steps;
    for (const auto& c : chars) {
        const QJsonArray entry = c.toArray();
        const auto column = number(entry.at(0), 0, *steps - 0.5);  // its middle on the line
        const auto probability = number(entry.at(1), 0, 1);
        const auto secondProbability = number(entry.at(3), 0, 1);
        const QJsonValue second = entry.at(2);
        if (!column || !probability || !secondProbability || !second.isString() || second.toString().size() > 2)
            return std::nullopt;
        r.centres.push_back((*column + 0.5) * r.step);
        r.probabilities.push_back(*probability);
        r.seconds.push_back({second.toString(), *secondProbability});
    }
    // One entry per character as the text counts them (a pair of UTF-16 units is one).
    if (qsizetype(r.centres.size()) != r.text.toUcs4().size()) return std::nullopt;
    return r;
}

bool NeuralLineReader::exchange(const std::vector<QImage>& scaled, const std::vector<bool>& alone,
                                std::vector<Reading>& out, const std::function<void(std::size_t piece)>& pieceRead) {
    // Batches of similar width, all sent before the first answer is read. Widest first: what the
    // caller does with a line once it is read (Tesseract reading it too) takes longest for the
    // widest, and runs beside the reading of the rest. The worker reads a batch's lines of about one
    // width in one run, at that run's column pitch: the pieces of a line cut apart go alone, so
    // that each keeps the pitch its neighbours in the line are read at.
    std::vector<std::size_t> order(scaled.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scaled[a].width() > scaled[b].width(); });
    std::vector<std::vector<std::size_t>> batches;
    for (std::size_t i : order) {
        if (alone[i]) {
            batches.push_back({i});
            continue;
        }
        if (batches.empty() || alone[batches.back().front()] || batches.back().size() >= kBatch ||
            kBatchSpread * scaled[i].width() < scaled[batches.back().front()].width())
            batches.emplace_back();
        batches.back().push_back(i);
    }
    const unsigned firstId = nextId_;
    for (const auto& batch : batches) {
        QByteArray request;
        appendU32(request, kMagic);
        appendU32(request, nextId_++);
        appendU32(request, quint32(batch.size()));
        for (std::size_t i : batch) {
            const QImage& line = scaled[i];
            appendU32(request, quint32(line.width()));
            appendU32(request, quint32(line.height()));
            appendPlanes(request, line);
        }
        if (!sendAll(request)) return false;
    }
    out.assign(scaled.size(), {});
    // One clock for all the answers, and one budget for their bytes: a worker that drips or streams
    // can hold a recognition no longer, and cost no more memory, than one that answers.
    const qint64 deadline = steadyMs() + qint64(answerDeadlineMs) * qint64(batches.size());
    qsizetype budget = kMaxAnswerBytes;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const auto line = readLine(deadline, budget);
        if (!line) return false;
        const QJsonObject answer = QJsonDocument::fromJson(*line).object();
        if (answer.value(QLatin1String("id")).toInteger() != qint64(firstId + b) ||
            answer.contains(QLatin1String("error")))
            return false;
        const QJsonArray lines = answer.value(QLatin1String("lines")).toArray();
        if (lines.size() != qsizetype(batches[b].size())) return false;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const std::size_t piece = batches[b][std::size_t(k)];
            auto reading = readingOf(lines[k].toObject(), scaled[piece].width());
            if (!reading) return false;
            out[piece] = std::move(*reading);
        }
        if (pieceRead)
            for (std::size_t piece : batches[b]) pieceRead(piece);
    }
    return true;
}

// nullopt when the exchange broke (the worker is replaced); a null image when the worker answered
// that it can't.
std::optional<QImage> NeuralLineReader::exchangeMap(const QImage& rgb) {
    QByteArray request;
    const unsigned id = nextId_++;
    appendU32(request, kDetectMagic);
    appendU32(request, id);
    appendU32(request, quint32(rgb.width()));
    appendU32(request, quint32(rgb.height()));
    appendPlanes(request, rgb);
    if (!sendAll(request)) return std::nullopt;
    const qint64 deadline = steadyMs() + answerDeadlineMs;
    qsizetype budget = kMaxAnswerLine;
    const auto line = readLine(deadline, budget);
    if (!line) return std::nullopt;
    const QJsonObject answer = QJsonDocument::fromJson(*line).object();
    if (answer.value(QLatin1String("id")).toInteger() != qint64(id)) return std::nullopt;
    if (answer.contains(QLatin1String("error"))) return QImage();
    const QJsonArray size = answer.value(QLatin1String("map")).toArray();
    if (size.size() != 2 || size[0].toInteger() != rgb.width() || size[1].toInteger() != rgb.height())
        return std::nullopt;
    const auto bytes = readBytes(qsizetype(rgb.width()) * rgb.height(), deadline);
    if (!bytes) return std::nullopt;
    QImage map(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < map.height(); ++y)
        std::copy_n(bytes->constData() + qsizetype(y) * map.width(), map.width(), map.scanLine(y));
    return map;
}

QImage NeuralLineReader::probabilityMap(const QImage& input) {
    if (input.isNull() || input.width() % kDetectStride || input.height() % kDetectStride ||
        input.width() > kMaxMapSide || input.height() > kMaxMapSide)
        return {};
    const QImage rgb = input.convertToFormat(QImage::Format_RGB888);
    std::lock_guard lock(mutex_);
    if (!startLocked()) return {};
    auto map = exchangeMap(rgb);
    if (!map) {
        failedLocked(QStringLiteral("failed or did not answer in time"));
        return {};
    }
    answeredLocked();
    return *map;
}

std::optional<std::vector<NeuralLineReader::Reading>> NeuralLineReader::read(const std::vector<QImage>& lines,
                                                                              const LineRead& lineRead) {
    // Every line at the model's height, in pieces no wider than one run takes.
    std::vector<QImage> scaled(lines.size());
    std::vector<std::vector<Cut>> cuts(lines.size());
    inParallel(lines.size(), kPrepareThreads, [&](std::size_t i) {
        scaled[i] = scaledLine(lines[i]);
        cuts[i] = pieceCuts(scaled[i], kPieceWidth);
    });
    std::vector<QImage> pieces;
    std::vector<bool> cut;  // by piece: of a line cut apart
    std::vector<std::size_t> lineOf;  // by piece
    std::vector<std::size_t> firstPiece;
    std::vector<double> factors;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        factors.push_back(lines[i].width() > 0 ? double(scaled[i].width()) / lines[i].width() : 1.0);
        firstPiece.push_back(pieces.size());
        int from = 0;
        for (const Cut& cut : cuts[i]) {
            pieces.push_back(scaled[i].copy(from, 0, cut.x - from, scaled[i].height()));
            from = cut.x;
        }
        pieces.push_back(from == 0 ? scaled[i] : scaled[i].copy(from, 0, scaled[i].width() - from, scaled[i].height()));
        lineOf.resize(pieces.size(), i);
        cut.resize(pieces.size(), !cuts[i].empty());
    }
    std::vector<Reading> read, readings(lines.size());
    std::vector<std::size_t> piecesLeft(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) piecesLeft[i] = cuts[i].size() + 1;
    // A line is whole once its last piece is in.
    const auto pieceRead = [&](std::size_t piece) {
        const std::size_t i = lineOf[piece];
        if (--piecesLeft[i] > 0) return;
        const auto first = read.begin() + std::ptrdiff_t(firstPiece[i]);
        Reading r = joined(std::vector<Reading>(first, first + std::ptrdiff_t(cuts[i].size()) + 1), cuts[i]);
        // Back to the caller's pixels.
        for (double& c : r.centres) c /= factors[i];
        r.step /= factors[i];
        r.alphabet = alphabet_;
        readings[i] = std::move(r);
        if (lineRead) lineRead(i, readings[i]);
    };
    std::lock_guard lock(mutex_);
    if (!startLocked()) return std::nullopt;
    if (!exchange(pieces, cut, read, pieceRead)) {
        failedLocked(QStringLiteral("failed or did not answer in time"));
        return std::nullopt;
    }
    answeredLocked();
    return readings;
}

}  // namespace platform
