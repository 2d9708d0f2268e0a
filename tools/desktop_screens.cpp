// Desktop screenshots with exact word boxes, for the recognition benchmark: real windows on a virtual
// X display (a terminal showing a file of commit hashes and credentials, a Qt form, a settings dialog),
// at scale 1, light and dark, 9 to 14 pt. Run under Xvfb (scripts/make-desktop-screens does):
//
//   desktop_screens OUT_DIR
//
// Each screen is OUT_DIR/NAME.png with NAME.json in the bench-data format. A word's box is the ink
// found inside the cells the terminal's grid gives it, or inside the span the widget's own text
// layout gives it, so boxes are exact whatever the renderer does.
#include "BenchScreen.h"
#include "DarkPalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

namespace {

using Word = tools::BenchWord;
using Screen = tools::BenchScreen;

int luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// Pixels that differ from the background by more than anti-aliasing's faint edge.
QRect inkIn(const QImage& image, const QRect& area, QRgb background) {
    const int bg = luminance(background);
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (std::abs(luminance(image.pixel(x, y)) - bg) > 60) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
    if (r < 0) return {};
    return QRect(QPoint(l, t), QPoint(r, b));
}

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// ---- the terminal ----

// What a user shows in a terminal and would hide: commit hashes and credentials among plain lines.
QStringList terminalText(QStringList& targets) {
    const QStringList hashes{"3f9c2a7e41b08d5c6e2f7a9b1c4d8e0f2a6b3c57", "a41d0e9b7c3f", "e8b27f4c1d96a05b3e7c"};
    const QStringList secrets{"sk_live_4eC39HqLyjWDarjtT1zdp7dc", "AKIAIOSFODNN7EXAMPLE", "ghp_x7Kq2mN9vR4tW8yZ1bC5dF3hJ6"};
    // Targets are whole words as the screen shows them: a key stands in its "NAME=value" word.
    targets = hashes;
    for (const QString& secret : secrets) targets.append(secret);
    QStringList lines{
        "$ git log --oneline -3",
        hashes[1] + " Fix the upload retry when the token expires",
        "7c0e55d Merge branch 'release/2.4' into main",
        "$ git show --stat " + hashes[0],
        "commit " + hashes[0],
        "Author: Mira Okafor <mira@example.org>",
        "Date:   Tue Mar 4 14:22:09 2025 +0100",
        "",
        "$ cat deploy/.env",
        "STRIPE_SECRET_KEY=" + secrets[0],
        "AWS_ACCESS_KEY_ID=" + secrets[1],
        "GITHUB_TOKEN=" + secrets[2],
        "DATABASE_URL=postgres://app@db.internal:5432/orders",
        "$ git rev-parse --short=20 HEAD",
        hashes[2],
        "$ echo done",
        "done",
    };
    for (QString& t : targets)
        for (const QString& l : lines)
            for (const QString& w : l.split(' ', Qt::SkipEmptyParts))
                if (w.contains(t)) t = w;
    return lines;
}

// What a user hides first in a terminal: keys, URLs with credentials and paths, tokens with no space
// inside. Every line starts in the first column, beside the window's frame.
QStringList framedTerminalText(QStringList& targets) {
    const QStringList lines{
        "$ cat ~/.config/pay/.env",
        "DATABASE_URL=postgres://svc_pay:Kq8vT2mW9x@db-stg.internal:5432/pay",
        "STRIPE_KEY=sk_test_51HxQmL2vKp7RtYb3Nc",
        "REDIS_URL=redis://:p4ss-W0rd_x9@cache-01.prod.local:6379/0",
        "API_BASE=https://api.example.com/v2/orders?id=8841&sig=a9F3",
        "SENTRY_DSN=https://f3a9c1d2@o44.ingest.sentry.io/77",
        "$ ls -l /var/log/nginx/",
        "-rw-r----- 1 www-data adm 48213 Mar  4 09:12 access.log.1",
        "$ ssh -i ~/.ssh/id_ed25519 deploy@10.0.12.7",
        "10.0.12.9    db-stg.internal db-stg",
        "$ curl -H 'Authorization: Bearer eyJhbGciOi.J9xQ' https://api.example.com/me",
        "{\"id\":8841,\"email\":\"ana.silva@example.org\",\"plan\":\"pro\"}",
        "$ echo $PATH",
        "/usr/local/bin:/usr/bin:/bin:/home/ana/.local/bin",
        "VERANO-Q7 coupon_code=VERANO-Q7",
    };
    targets = QStringList{"DATABASE_URL=postgres://svc_pay:Kq8vT2mW9x@db-stg.internal:5432/pay",
                          "STRIPE_KEY=sk_test_51HxQmL2vKp7RtYb3Nc",
                          "REDIS_URL=redis://:p4ss-W0rd_x9@cache-01.prod.local:6379/0",
                          "SENTRY_DSN=https://f3a9c1d2@o44.ingest.sentry.io/77", "eyJhbGciOi.J9xQ'",
                          "~/.ssh/id_ed25519"};
    return lines;
}

std::optional<QRect> windowGeometry(const QString& title) {
    QProcess p;
    p.start("xwininfo", {"-name", title});
    if (!p.waitForFinished(2000) || p.exitCode() != 0) return std::nullopt;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    auto field = [&](const char* name) {
        const auto m = QRegularExpression(QString(name) + QStringLiteral(":\\s+(-?\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const QRect r(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    if (r.width() <= 0 || r.height() <= 0) return std::nullopt;
    return r;
}

// A shot of a terminal showing `lines`, with its cell size, once every line that holds text shows
// ink. `border`: the terminal's inner margin; at 0 its first column starts at the window's left edge.
// `framed`: the window has a 1-px frame line of its own around it, which the shot takes in.
struct TerminalShot {
    QImage image;
    double cw = 0, ch = 0;
    QRgb background = 0;
};

std::optional<TerminalShot> shootTerminal(const QStringList& lines, int points, bool dark, const QString& title, int border,
                                          bool framed) {
    QTemporaryDir tmp;
    QFile file(tmp.filePath("listing.txt"));
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    file.write(lines.join('\n').toUtf8());
    // The framed terminals hide their cursor, whose outline would be a box of ink beside the last word.
    if (framed) file.write("\033[?25l");
    file.close();
    const int cols = framed ? 80 : 64;
    const int rows = int(lines.size()) + 1;
    const int frame = framed ? 1 : 0;
    QProcess term;
    term.start("xterm", {"-title", title, "-geometry", QString("%1x%2+4+4").arg(cols).arg(rows), "-b",
                         QString::number(border), "-bw", QString::number(frame), "-bd", dark ? "#5a5d63" : "#8a8a8a",
                         "-fa", "DejaVu Sans Mono", "-fs", QString::number(points),
                         "-bg", dark ? "#1e1f22" : "#ffffff", "-fg", dark ? "#d4d4d4" : "#1a1a1a", "+sb", "-cr",
                         dark ? "#1e1f22" : "#ffffff", "-hold", "-e", "cat", file.fileName()});
    std::optional<QRect> geometry;
    for (int i = 0; i < 100 && !geometry; ++i) {
        settle(100);
        geometry = windowGeometry(title);
    }
    std::optional<TerminalShot> shot;
    if (geometry) {
        TerminalShot s;
        s.cw = double(geometry->width() - 2 * border) / cols;
        s.ch = double(geometry->height() - 2 * border) / rows;
        // The terminal draws a moment after it maps: grab until every line with text has ink.
        for (int attempt = 0; attempt < 50 && !shot; ++attempt) {
            settle(200);
            // The frame lies outside the window's own area: the shot reaches one pixel beyond it all round.
            s.image = QGuiApplication::primaryScreen()->grabWindow(0, geometry->x() - frame, geometry->y() - frame,
                                                                  geometry->width() + 2 * frame, geometry->height() + 2 * frame)
                          .toImage().convertToFormat(QImage::Format_RGB32);
            if (s.image.width() < 4 || s.image.height() < 4) continue;
            // The last row is empty: its middle is the background.
            s.background = s.image.pixel(s.image.width() / 2, s.image.height() - 1 - frame - border);
            bool all = true;
            for (int r = 0; r < int(lines.size()) && all; ++r) {
                if (lines[r].trimmed().isEmpty()) continue;
                const QRect row(frame + border, int(std::lround(frame + border + r * s.ch)), int(std::lround(cols * s.cw)),
                                int(std::lround(s.ch)));
                all = !inkIn(s.image, row, s.background).isEmpty();
            }
            if (all) shot = s;
        }
    }
    term.kill();
    term.waitForFinished(2000);
    return shot;
}

std::optional<Screen> terminalScreen(int points, bool dark, const QString& name, int border, bool framed = false) {
    QStringList targets;
    const QStringList lines = framed ? framedTerminalText(targets) : terminalText(targets);
    const int frame = framed ? 1 : 0;
    const std::optional<TerminalShot> shot = shootTerminal(lines, points, dark, "shot-" + name, border, framed);
    if (!shot) return std::nullopt;
    Screen s;
    s.name = name;
    s.dark = dark;
    s.targets = targets;
    s.image = shot->image;
    for (int r = 0; r < int(lines.size()); ++r) {
        const QString& text = lines[r];
        // A framed terminal's small type draws underscores below its cell, where the next row's cell
        // starts: each line's words are boxed on a shot of that line alone, over the whole height.
        std::optional<TerminalShot> alone;
        if (framed && text.contains(QRegularExpression("\\S"))) {
            QStringList only(lines.size());
            only[r] = text;
            alone = shootTerminal(only, points, dark, QString("shot-%1-%2").arg(name).arg(r), border, framed);
            if (!alone) return std::nullopt;
        }
        for (const auto& m : QRegularExpression("\\S+").globalMatch(text)) {
            const int c0 = int(m.capturedStart()), c1 = int(m.capturedEnd());
            const QRect cells(int(std::lround(frame + border + c0 * shot->cw)), int(std::lround(frame + border + r * shot->ch)),
                              int(std::lround((c1 - c0) * shot->cw)), int(std::lround(shot->ch)));
            const QRect ink = alone ? inkIn(alone->image, QRect(cells.left(), frame + 1, cells.width(), alone->image.height() - 2 * frame - 2),
                                            alone->background)
                                    : inkIn(s.image, cells, shot->background);
            if (ink.isEmpty()) return std::nullopt;
            s.words.push_back({m.captured(), ink, cells, r, int(std::lround(points * 96.0 / 72.0))});
        }
    }
    return s;
}

// ---- Qt windows ----

void applyTheme(QApplication& app, bool dark) {
    app.setStyle(QStyleFactory::create("Fusion"));
    const QPalette p = app.style()->standardPalette();
    app.setPalette(dark ? tools::darkDesktop(p) : p);
}

// The words of `text` as `widget` lays it out within `area` (widget coordinates): the text's ink
// gives its start, the font's advances each word's span, and the ink in each span its box.
void collectWords(Screen& s, QWidget* window, QWidget* widget, const QString& text, QRect area, int& line) {
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    area.translate(origin);
    const QRgb background = s.image.pixel(area.topLeft());
    const QRect all = inkIn(s.image, area, background);
    if (all.isEmpty()) return;
    const QFontMetrics fm(widget->font());
    const int start = all.left() - fm.leftBearing(text.at(0));
    for (const auto& m : QRegularExpression("\\S+").globalMatch(text)) {
        const int x0 = start + fm.horizontalAdvance(text.left(m.capturedStart()));
        const int x1 = start + fm.horizontalAdvance(text.left(m.capturedEnd()));
        const QRect span(QPoint(x0 - 1, area.top()), QPoint(x1, area.bottom()));
        const QRect ink = inkIn(s.image, span, background);
        if (!ink.isEmpty())
            s.words.push_back({m.captured(), ink, QRect(x0, all.top(), x1 - x0, all.height()), line,
                               QFontInfo(widget->font()).pixelSize()});
    }
    ++line;
}

void collect(Screen& s, QWidget* window) {
    int line = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            collectWords(s, window, label, label->text(), label->contentsRect(), line);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            collectWords(s, window, edit, edit->text(), edit->rect().adjusted(4, 4, -4, -4), line);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            collectWords(s, window, button, button->text(), button->rect().adjusted(5, 5, -5, -5), line);
        }
    }
}

std::optional<Screen> widgetScreen(QApplication& app, QWidget* window, const QString& name, bool dark,
                                   const QStringList& targets) {
    window->setWindowTitle(name);
    window->move(0, 0);
    window->show();
    settle(700);
    Screen s;
    s.name = name;
    s.dark = dark;
    s.targets = targets;
    s.image = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (s.image.size() != window->size()) return std::nullopt;
    collect(s, window);
    window->close();
    app.processEvents();
    return s;
}

QWidget* formWindow(int points, QStringList& targets) {
    auto* w = new QWidget;
    QFont f("DejaVu Sans", points);
    w->setFont(f);
    auto* form = new QFormLayout(w);
    targets = {"Okafor", "mira.okafor@example.org", "+44 7700 900123", "GB29NWBK60161331926819"};
    form->addRow(new QLabel("First name"), new QLineEdit("Mira"));
    form->addRow(new QLabel("Last name"), new QLineEdit("Okafor"));
    form->addRow(new QLabel("Email"), new QLineEdit("mira.okafor@example.org"));
    form->addRow(new QLabel("Phone"), new QLineEdit("+44 7700 900123"));
    form->addRow(new QLabel("IBAN"), new QLineEdit("GB29NWBK60161331926819"));
    form->addRow(new QLabel("Street"), new QLineEdit("14 Harbour Lane"));
    form->addRow(new QLabel("City"), new QLineEdit("Bristol"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton("Cancel"));
    buttons->addWidget(new QPushButton("Save contact"));
    form->addRow(buttons);
    w->resize(w->sizeHint().expandedTo(QSize(520, 0)));
    return w;
}

QWidget* settingsWindow(int points, QStringList& targets) {
    auto* w = new QWidget;
    w->setFont(QFont("DejaVu Sans", points));
    auto* v = new QVBoxLayout(w);
    targets = {"build-agent-07", "10.20.4.17", "tok_9Fh2Lx8Qw3Zr"};
    auto* title = new QLabel("Remote build settings");
    QFont big = w->font();
    big.setPointSize(points + 4);
    big.setBold(true);
    title->setFont(big);
    v->addWidget(title);
    auto* box = new QGroupBox;
    auto* form = new QFormLayout(box);
    form->addRow(new QLabel("Agent name"), new QLineEdit("build-agent-07"));
    form->addRow(new QLabel("Host address"), new QLineEdit("10.20.4.17"));
    form->addRow(new QLabel("Access token"), new QLineEdit("tok_9Fh2Lx8Qw3Zr"));
    form->addRow(new QLabel("Parallel jobs"), new QLineEdit("6"));
    v->addWidget(box);
    v->addWidget(new QLabel("Builds start when a commit reaches the main branch."));
    v->addWidget(new QLabel("Last sync 14:05, three minutes ago"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton("Revert"));
    buttons->addWidget(new QPushButton("Apply"));
    v->addLayout(buttons);
    w->resize(w->sizeHint().expandedTo(QSize(560, 0)));
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().size() != 2 || QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "usage: desktop_screens OUT_DIR   (on an X display, e.g. under xvfb-run)\n");
        return 2;
    }
    const QString out = app.arguments().at(1);
    QDir().mkpath(out);
    int failures = 0;
    auto keep = [&](std::optional<Screen> s, const char* what) {
        if (s && !s->words.empty() && tools::saveBenchScreen(*s, out)) return;
        std::fprintf(stderr, "desktop_screens: %s failed\n", what);
        ++failures;
    };
    for (const auto& [points, dark] : std::vector<std::pair<int, bool>>{{9, false}, {11, true}, {14, false}, {9, true}, {11, false}, {14, true}})
    {
        const QString name = QString("d-terminal-%1pt-%2").arg(points).arg(dark ? "dark" : "light");
        std::optional<Screen> s;
        for (int attempt = 0; attempt < 3 && !s; ++attempt) s = terminalScreen(points, dark, name, 6);
        keep(s, "terminal");
    }
    // Terminals without an inner margin print their first column at the window's edge.
    for (const auto& [points, dark] : std::vector<std::pair<int, bool>>{{11, false}, {9, true}}) {
        const QString name = QString("d-terminal-edge-%1pt-%2").arg(points).arg(dark ? "dark" : "light");
        std::optional<Screen> s;
        for (int attempt = 0; attempt < 3 && !s; ++attempt) s = terminalScreen(points, dark, name, 0);
        keep(s, "terminal at the edge");
    }
    // Framed terminals: a 1-px frame line one pixel from the first column.
    for (const auto& [points, dark] : std::vector<std::pair<int, bool>>{{9, false}, {11, true}, {14, false}, {9, true}, {11, false}, {14, true}}) {
        const QString name = QString("d-terminal-frame-%1pt-%2").arg(points).arg(dark ? "dark" : "light");
        std::optional<Screen> s;
        for (int attempt = 0; attempt < 3 && !s; ++attempt) s = terminalScreen(points, dark, name, 1, true);
        keep(s, "framed terminal");
    }
    for (const auto& [points, dark] : std::vector<std::pair<int, bool>>{{10, false}, {12, true}}) {
        applyTheme(app, dark);
        QStringList targets;
        QWidget* form = formWindow(points, targets);
        keep(widgetScreen(app, form, QString("d-form-%1pt-%2").arg(points).arg(dark ? "dark" : "light"), dark, targets), "form");
        delete form;
        QWidget* settings = settingsWindow(points - 1, targets);
        keep(widgetScreen(app, settings, QString("d-settings-%1pt-%2").arg(points - 1).arg(dark ? "dark" : "light"), dark,
                          targets),
             "settings");
        delete settings;
    }
    return failures == 0 ? 0 : 1;
}
