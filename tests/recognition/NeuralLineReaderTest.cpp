// The line reader's worker as a process: a stand-in worker in Node that answers, dies or stalls as
// the test tells it, so restarts and deadlines are seen without the model; then the real reader on
// drawn lines, and where a line too wide for one run is cut.
#include "platform/recognition/NeuralLineReader.h"
#include "platform/recognition/RecognitionFolders.h"
#include "support/LineFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using platform::NeuralLineReader;
using testsupport::page;

// Reads "mode" from its data folder for each request: "answer", "die", "stall", "error", "throw" (an
// uncaught error, as Node reports one), "noisy" (a megabyte on its standard error, then the answer),
// "drip" (a byte of an answer now and then, never a whole one), "endless" (bytes without a newline,
// without end) or "reply" (each line's reading as the file "reply" spells it, WIDTH the line's width).
// Counts its starts in "starts", and writes each read request's count of lines to "requests". Its
// probability map has (x + 2y) mod 256 at each pixel.
constexpr char fakeWorker[] = R"JS(
const fs = require('fs');
const folder = process.argv[2];
fs.appendFileSync(folder + '/starts', 'x');
process.stdout.write(JSON.stringify({ready: true, alphabet: 'ok中'}) + '\n');
let buffer = Buffer.alloc(0);
const mode = () => fs.readFileSync(folder + '/mode', 'utf8').trim();
process.stdout.on('error', () => process.exit(0));
function drip() { setInterval(() => process.stdout.write('{'), 40); }
function endless() {
  const chunk = Buffer.alloc(65536, 'x');
  const more = () => { while (process.stdout.write(chunk)) {} process.stdout.once('drain', more); };
  more();
}
process.stdin.on('data', (chunk) => {
  buffer = Buffer.concat([buffer, chunk]);
  while (buffer.length >= 16 && buffer.toString('latin1', 0, 4) === 'LVD3') {
    const id = buffer.readUInt32LE(4), width = buffer.readUInt32LE(8), height = buffer.readUInt32LE(12);
    if (buffer.length < 16 + width * height * 3) return;
    buffer = buffer.subarray(16 + width * height * 3);
    if (mode() === 'die') process.exit(3);
    if (mode() === 'stall') continue;
    if (mode() === 'error') {
      process.stdout.write(JSON.stringify({id, error: 'no detector'}) + '\n');
      continue;
    }
    const map = Buffer.alloc(width * height);
    for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) map[y * width + x] = (x + 2 * y) % 256;
    process.stdout.write(JSON.stringify({id, map: [width, height]}) + '\n');
    process.stdout.write(map);
  }
  while (buffer.length >= 12 && buffer.toString('latin1', 0, 4) === 'LVR2') {
    const id = buffer.readUInt32LE(4), count = buffer.readUInt32LE(8);
    let at = 12;
    const lines = [];
    for (let i = 0; i < count; i++) {
      if (buffer.length < at + 8) return;
      const width = buffer.readUInt32LE(at), height = buffer.readUInt32LE(at + 4);
      at += 8 + width * height * 3;
      if (buffer.length < at) return;
      lines.push({text: 'ok', steps: 2, width, chars: [[0, 0.9, '', 0], [1, 0.9, '', 0]]});
    }
    buffer = buffer.subarray(at);
    fs.appendFileSync(folder + '/requests', count + '\n');
    if (mode() === 'drip') return drip();
    if (mode() === 'endless') return endless();
    if (mode() === 'reply') {
      const reply = fs.readFileSync(folder + '/reply', 'utf8').trim();
      const read = lines.map((l) => reply.replace('WIDTH', String(l.width)));
      process.stdout.write('{"id":' + id + ',"lines":[' + read.join(',') + ']}\n');
      continue;
    }
    if (mode() === 'die') process.exit(3);
    if (mode() === 'throw') throw new TypeError('The "chunk" argument must be of type string');
    if (mode() === 'noisy') process.stderr.write('warning: '.repeat(1 << 17) + '\n');
    if (mode() === 'stall') continue;
    process.stdout.write(JSON.stringify({id, lines}) + '\n');
  }
});
)JS";

class NeuralLineReaderWorker : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(platform::nodeProgram()).isEmpty())
            GTEST_SKIP() << "needs Node to run a stand-in worker";
        QFile script(dir.filePath("worker.cjs"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(fakeWorker);
        script.close();
        setMode("answer");
        reader = std::make_unique<NeuralLineReader>(platform::nodeProgram(), script.fileName(), dir.path());
        reader->clock = [this] { return now; };
        reader->answerDeadlineMs = 300;
    }

    void setMode(const QByteArray& mode) { write("mode", mode); }
    void write(const char* name, const QByteArray& content) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    int starts() const {
        QFile file(dir.filePath("starts"));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().size()) : 0;
    }
    bool reads() { return reader->read({QImage(60, 20, QImage::Format_RGB32)}).has_value(); }
    QImage map(QSize size = {96, 64}) {
        QImage input(size, QImage::Format_RGB32);
        input.fill(Qt::white);
        return reader->probabilityMap(input);
    }

    QTemporaryDir dir;
    qint64 now = 1'000'000;
    std::unique_ptr<NeuralLineReader> reader;
};

// Each line is handed over once, as soon as all of it is read: a wide line's pieces joined first.
TEST_F(NeuralLineReaderWorker, EachLineIsHandedOverOnceAllOfItIsRead) {
    std::vector<QImage> lines{QImage(60, 20, QImage::Format_RGB32), QImage(1200, 20, QImage::Format_RGB32),
                              QImage(90, 20, QImage::Format_RGB32)};
    for (QImage& line : lines) line.fill(Qt::white);
    std::map<std::size_t, int> calls;
    std::map<std::size_t, QString> texts;
    const auto readings = reader->read(lines, [&](std::size_t i, const NeuralLineReader::Reading& r) {
        ++calls[i];
        texts[i] = r.text;
    });
    ASSERT_TRUE(readings.has_value());
    EXPECT_EQ(calls, (std::map<std::size_t, int>{{0, 1}, {1, 1}, {2, 1}}));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(texts[i], (*readings)[i].text) << i;
    EXPECT_GT(texts[1].count(QStringLiteral("ok")), 1) << "the wide line's pieces, joined";
}

// The worker reads a request's lines of about one width together, at one column pitch: lines of
// about one width share a request, and each piece of a line cut apart has one of its own.
TEST_F(NeuralLineReaderWorker, ACutLinesPiecesAreSentAloneAndNeighboursInWidthTogether) {
    std::vector<QImage> lines{QImage(60, 20, QImage::Format_RGB32), QImage(1200, 20, QImage::Format_RGB32),
                              QImage(70, 20, QImage::Format_RGB32)};
    for (QImage& line : lines) line.fill(Qt::white);
    ASSERT_TRUE(reader->read(lines).has_value());
    QFile file(dir.filePath("requests"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> counts = file.readAll().trimmed().split('\n');
    std::sort(counts.begin(), counts.end());
    ASSERT_GE(counts.size(), 3) << "the wide line is cut into pieces";
    EXPECT_EQ(counts.back(), "2") << "the two narrow lines together";
    counts.removeLast();
    for (const QByteArray& count : counts) EXPECT_EQ(count, "1") << "a piece alone";
}

// The characters the worker says its reader has classes for come with every reading, handed over or
// returned.
TEST_F(NeuralLineReaderWorker, EveryReadingKnowsTheReadersAlphabet) {
    std::vector<QImage> lines(2, QImage(60, 20, QImage::Format_RGB32));
    for (QImage& line : lines) line.fill(Qt::white);
    std::vector<std::shared_ptr<const platform::ModelAlphabet>> handed;
    const auto readings = reader->read(lines, [&](std::size_t, const NeuralLineReader::Reading& r) { handed.push_back(r.alphabet); });
    ASSERT_TRUE(readings.has_value());
    ASSERT_EQ(handed.size(), 2u);
    for (const auto& r : *readings) handed.push_back(r.alphabet);
    for (const auto& alphabet : handed) {
        ASSERT_TRUE(alphabet);
        for (const char32_t c : {U'o', U'k', U'中'}) EXPECT_TRUE(alphabet->writes(c));
        EXPECT_FALSE(alphabet->writes(U'x'));
    }
}

TEST_F(NeuralLineReaderWorker, ADeadWorkerIsStartedAgainHoweverOftenItDies) {
    for (int death = 0; death < 6; ++death) {
        setMode("die");
        EXPECT_FALSE(reads()) << death;
        setMode("answer");
        EXPECT_FALSE(reads()) << "backing off right after a death";
        now += 61'000;
        EXPECT_TRUE(reads()) << "death " << death << " is not the end of it";
    }
    EXPECT_EQ(starts(), 7);
}

// Each death in a row doubles the pause before the next start (1 s, 2 s, 4 s, ...), and no more than
// four starts fall in any minute; the loop is bounded per minute, never given up for good.
TEST_F(NeuralLineReaderWorker, ACrashLoopBacksOffAndStartsAtMostFourTimesAMinute) {
    setMode("die");
    std::vector<qint64> startedAt;
    const qint64 begin = now;
    for (qint64 t = 0; t <= 70'000; t += 100) {
        now = begin + t;
        const int before = starts();
        EXPECT_FALSE(reads());
        if (starts() > before) startedAt.push_back(t);
    }
    EXPECT_EQ(startedAt, (std::vector<qint64>{0, 1000, 3000, 7000, 60000}));
}

TEST_F(NeuralLineReaderWorker, AStalledWorkerIsGivenUpAtTheDeadlineAndReplaced) {
    setMode("stall");
    EXPECT_FALSE(reads()) << "no answer within the deadline: Tesseract reads these lines";
    setMode("answer");
    now += 61'000;
    EXPECT_TRUE(reads());
    EXPECT_EQ(starts(), 2);
}

// A worker that dies says why: the error line it wrote, not its stack, is kept for the recogniser to
// tell, until the worker answers again.
TEST_F(NeuralLineReaderWorker, AWorkerThatDiesLeavesTheErrorItGave) {
    EXPECT_TRUE(reader->lastFailure().isEmpty());
    setMode("throw");
    EXPECT_FALSE(reads());
    const QString failure = reader->lastFailure();
    EXPECT_TRUE(failure.startsWith(QStringLiteral("failed or did not answer in time: TypeError: The \"chunk\" argument")))
        << failure.toStdString();
    EXPECT_FALSE(failure.contains(QStringLiteral(" at "))) << "one line, not the stack";
    setMode("die");
    now += 61'000;
    EXPECT_FALSE(reads());
    EXPECT_EQ(reader->lastFailure(), QStringLiteral("failed or did not answer in time")) << "it wrote nothing this time";
    setMode("answer");
    now += 61'000;
    EXPECT_TRUE(reads());
    EXPECT_TRUE(reader->lastFailure().isEmpty());
}

// What the worker writes to its standard error is taken off as it comes: a chatty worker is never
// blocked on it.
TEST_F(NeuralLineReaderWorker, AWorkerWritingMuchToItsErrorsStillAnswers) {
    setMode("noisy");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(reads()) << i;
    EXPECT_EQ(starts(), 1);
}

// A program that can't be run is a failure with the system's reason.
TEST(NeuralLineReaderStart, AMissingNodeIsTheFailure) {
    NeuralLineReader reader(QStringLiteral("no-such-node-program"), QStringLiteral("worker.cjs"), QStringLiteral("."));
    EXPECT_FALSE(reader.start());
    EXPECT_EQ(reader.lastFailure(), QStringLiteral("did not start: cannot run no-such-node-program: No such file or directory"));
}

// A worker that sends a byte now and then, or bytes without end, is given up at the read's one
// deadline, or once its answer is longer than any answer: its lines go to Tesseract, and the app
// holds no more of what it sent than that.
TEST_F(NeuralLineReaderWorker, ADrippingOrEndlessWorkerIsGivenUpAndReplaced) {
    reader->answerDeadlineMs = 400;
    for (const char* mode : {"drip", "endless"}) {
        setMode(mode);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(reads()) << mode;
        // Bounded by the deadline plus the stop: the old per-read wait never ended for a drip.
        EXPECT_LT(timer.elapsed(), 10000) << mode;
        EXPECT_TRUE(reader->lastFailure().startsWith(QStringLiteral("failed or did not answer in time"))) << mode;
        setMode("answer");
        now += 61'000;
        EXPECT_TRUE(reads()) << mode << ": replaced";
    }
    EXPECT_EQ(starts(), 3);
}

struct ReplyCase {
    const char* name;
    const char* reply;  // one line's reading; WIDTH is the width it was sent at
    bool taken;
};

class NeuralLineReaderReplies : public NeuralLineReaderWorker, public ::testing::WithParamInterface<ReplyCase> {};

// Every number in an answer is checked against the line it was sent for before it is used: one that
// does not fit is a fault, the worker is replaced and the lines go to Tesseract.
TEST_P(NeuralLineReaderReplies, OnlyAReadingThatFitsItsLineIsTaken) {
    const ReplyCase& c = GetParam();
    setMode("reply");
    write("reply", c.reply);
    const auto readings = reader->read({QImage(60, 20, QImage::Format_RGB32)});
    ASSERT_EQ(readings.has_value(), c.taken) << c.reply;
    if (c.taken) {
        ASSERT_EQ(readings->front().centres.size(), 2u);
        for (const double centre : readings->front().centres) {
            EXPECT_GE(centre, 0);
            EXPECT_LE(centre, 60);
        }
    } else {
        EXPECT_FALSE(reader->lastFailure().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NeuralLineReaderReplies,
    ::testing::Values(
        ReplyCase{"Fitting", R"({"text":"ok","steps":2,"width":WIDTH,"chars":[[0,0.9,"",0],[1,0.9,"k",0.1]]})", true},
        ReplyCase{"LastColumnPartlyPastTheLine", R"({"text":"ok","steps":1.6,"width":WIDTH,"chars":[[0,0.9,"",0],[1,0.9,"",0]]})", true},
        ReplyCase{"ColumnMiddlePastTheLine", R"({"text":"ok","steps":1.4,"width":WIDTH,"chars":[[0,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"ColumnFarBeyondTheLine", R"({"text":"ok","steps":2,"width":WIDTH,"chars":[[1e300,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"InfiniteColumn", R"({"text":"ok","steps":2,"width":WIDTH,"chars":[[1e999,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"NegativeColumn", R"({"text":"ok","steps":2,"width":WIDTH,"chars":[[-1,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"ColumnAsText", R"({"text":"ok","steps":2,"width":WIDTH,"chars":[["0",0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"ProbabilityAboveOne", R"({"text":"ok","steps":2,"width":WIDTH,"chars":[[0,2,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"RunnerUpBelowZero", R"({"text":"ok","steps":2,"width":WIDTH,"chars":[[0,0.9,"o",-0.5],[1,0.9,"",0]]})", false},
        ReplyCase{"NoColumns", R"({"text":"ok","steps":0,"width":WIDTH,"chars":[[0,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"MoreColumnsThanPixels", R"({"text":"ok","steps":1e300,"width":WIDTH,"chars":[[0,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"MoreCharactersThanColumns", R"({"text":"ok","steps":1,"width":WIDTH,"chars":[[0,0.9,"",0],[0,0.9,"",0]]})", false},
        ReplyCase{"AnotherWidth", R"({"text":"ok","steps":2,"width":99999,"chars":[[0,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"CharactersTheTextHasNot", R"({"text":"o","steps":2,"width":WIDTH,"chars":[[0,0.9,"",0],[1,0.9,"",0]]})", false},
        ReplyCase{"TextAsANumber", R"({"text":5,"steps":2,"width":WIDTH,"chars":[]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NeuralLineReaderWorker, TheProbabilityMapComesBackPixelForPixel) {
    const QImage answered = map();
    ASSERT_EQ(answered.size(), QSize(96, 64));
    ASSERT_EQ(answered.format(), QImage::Format_Grayscale8);
    for (int y = 0; y < answered.height(); ++y)
        for (int x = 0; x < answered.width(); ++x)
            ASSERT_EQ(answered.constScanLine(y)[x], (x + 2 * y) % 256) << x << "," << y;
    EXPECT_TRUE(reads()) << "the answer's bytes were all taken off the stream";
}

// A worker without a detector says so and goes on reading; one that dies or stalls over a picture is
// replaced like one that dies over lines.
TEST_F(NeuralLineReaderWorker, AMapTheWorkerCantGiveIsANullImage) {
    for (const char* mode : {"error", "die", "stall"}) {
        setMode(mode);
        EXPECT_TRUE(map().isNull()) << mode;
        setMode("answer");
        now += 61'000;
        EXPECT_TRUE(reads()) << mode;
    }
    EXPECT_EQ(starts(), 3) << "only the dead and the stalled worker were replaced";
}

// The detector takes sides that are multiples of 32, up to a limit; anything else never reaches
// the worker.
TEST_F(NeuralLineReaderWorker, PicturesTheDetectorCantTakeAreNotSent) {
    for (const QSize size : {QSize(100, 64), QSize(96, 0), QSize(NeuralLineReader::kMaxMapSide + 32, 64)})
        EXPECT_TRUE(map(size).isNull()) << size.width() << "x" << size.height();
    EXPECT_EQ(starts(), 0);
}

TEST(NeuralLineReader, MissingWorkerIsAnAnswerNotAHang) {
    platform::NeuralLineReader reader(QStringLiteral("no-such-node-program"), platform::lineReaderScript(),
                                      platform::recognitionModelsFolder());
    EXPECT_FALSE(reader.start());
    EXPECT_FALSE(reader.read({QImage(40, 20, QImage::Format_RGB32)}).has_value());
}

TEST(NeuralLineReader, ReadsDrawnLinesInOrderWithCharacterPlaces) {
    SKIP_WITHOUT_READER();
    platform::NeuralLineReader reader(platform::nodeProgram(), platform::lineReaderScript(),
                                      platform::recognitionModelsFolder());
    ASSERT_TRUE(reader.start());
    const QStringList texts{"hunter2", "ghp_x7Kq2mN9vR4t", "12:45"};
    std::vector<QImage> lines;
    std::vector<testsupport::TextPage> pages;
    for (const QString& t : texts) {
        pages.push_back(page({t}));
        lines.push_back(pages.back().image.copy(pages.back().lines.front().adjusted(-6, -6, 6, 6)));
    }
    const auto readings = reader.read(lines);
    ASSERT_TRUE(readings.has_value());
    ASSERT_EQ(qsizetype(readings->size()), texts.size());
    for (std::size_t i = 0; i < std::size_t(texts.size()); ++i) {
        const auto& r = (*readings)[i];
        EXPECT_EQ(r.text, texts[qsizetype(i)]);
        ASSERT_EQ(r.centres.size(), std::size_t(r.text.size()));
        EXPECT_TRUE(std::is_sorted(r.centres.begin(), r.centres.end()));
        EXPECT_GT(r.meanProbability(), 0.8);
        EXPECT_GE(r.centres.front(), 0);
        EXPECT_LE(r.centres.back(), lines[i].width());
    }
    // The reader's alphabet: Chinese characters, Latin letters and digits, no kana or Hangul.
    const auto& alphabet = readings->front().alphabet;
    ASSERT_TRUE(alphabet);
    for (const char32_t c : {U'中', U'a', U'Z', U'7'}) EXPECT_TRUE(alphabet->writes(c)) << uint(c);
    for (const char32_t c : {U'ア', U'한'}) EXPECT_FALSE(alphabet->writes(c)) << uint(c);
}

// A wide line is cut into pieces no wider than a run takes, in the blanks between its words.
struct PieceCase {
    const char* name;
    int width;
    int maxWidth;
    bool blanks;  // words with blanks between them, or ink in every column
    int pieces;
};

class PieceCuts : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceCuts, EveryPieceFitsAndCutsFallBetweenWords) {
    const PieceCase& c = GetParam();
    // Words 90 pixels wide, 30 apart; without blanks, a stripe through every column.
    QImage line(c.width, platform::NeuralLineReader::kHeight, QImage::Format_RGB888);
    line.fill(Qt::white);
    QPainter painter(&line);
    std::vector<std::pair<int, int>> gaps;
    for (int x = 10; x < c.width; x += 120) {
        painter.fillRect(QRect(x, 12, 90, 24), Qt::black);
        gaps.emplace_back(x + 90, x + 120);
    }
    if (!c.blanks) painter.fillRect(QRect(0, 40, c.width, 2), Qt::black);
    painter.end();

    const auto cuts = platform::NeuralLineReader::pieceCuts(line, c.maxWidth);

    ASSERT_EQ(int(cuts.size()), c.pieces - 1);
    int from = 0;
    for (const auto& cut : cuts) {
        EXPECT_GT(cut.x, from);
        EXPECT_LE(cut.x - from, c.maxWidth);
        from = cut.x;
        if (!c.blanks) {
            EXPECT_EQ(cut.blank, 0);
            continue;
        }
        EXPECT_EQ(cut.blank, 30) << cut.x;
        EXPECT_TRUE(std::any_of(gaps.begin(), gaps.end(), [&](auto g) { return cut.x > g.first && cut.x < g.second; }))
            << cut.x;
    }
    EXPECT_LE(c.width - from, c.maxWidth);
}

INSTANTIATE_TEST_SUITE_P(Lines, PieceCuts,
                         ::testing::Values(PieceCase{"Narrow", 1000, 1024, true, 1},
                                           PieceCase{"JustOver", 1030, 1024, true, 2},
                                           PieceCase{"TwoPieces", 1500, 1024, true, 2},
                                           // Pieces of three quarters the most leave room to find blanks.
                                           PieceCase{"FivePieces", 2880, 800, true, 5},
                                           PieceCase{"NoBlanks", 2500, 1024, false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal's line, wider than one run takes, is read whole: its pieces' readings joined, the
// space at a cut kept, every character placed along the whole line.
TEST(NeuralLineReader, ReadsAWideLineInPieces) {
    SKIP_WITHOUT_READER();
    platform::NeuralLineReader reader(platform::nodeProgram(), platform::lineReaderScript(),
                                      platform::recognitionModelsFolder());
    const QString text = QStringLiteral("total 48 drwxr-xr-x 2 build staff 4096 Mar 14 09:41 cache "
                                        "-rw-r--r-- 1 build staff 220 Mar 14 09:41 notes.txt");
    const auto drawn = testsupport::drawTextPage({text}, {.size = {1900, 60}, .pixelSize = 20, .firstBaseline = 36,
                                                          .left = 10, .family = QStringLiteral("DejaVu Sans Mono")});
    const QImage line = drawn.image.copy(drawn.lines.front().adjusted(-4, -4, 4, 4));
    ASSERT_GT(line.width() * platform::NeuralLineReader::kHeight / line.height(), platform::NeuralLineReader::kPieceWidth);
    const auto readings = reader.read({line});
    ASSERT_TRUE(readings.has_value());
    const auto& r = readings->front();
    EXPECT_EQ(r.text, text);
    ASSERT_EQ(r.centres.size(), std::size_t(r.text.size()));
    EXPECT_TRUE(std::is_sorted(r.centres.begin(), r.centres.end()));
    // The last word's letters sit over its ink, far beyond the first piece.
    const QRect last = drawn.words.back().ink.translated(-drawn.lines.front().left() + 4, 0);
    EXPECT_GE(r.centres.back(), last.left());
    EXPECT_LE(r.centres.back(), last.right() + 4);
}

}  // namespace
