#include "Console.h"

#include "AppIdentity.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {
QMutex consoleMutex;
ConsoleCapture* activeCapture = nullptr;
// Debug lines are for developers: off unless a rule ("<name>.debug.debug=true") turns them on. Named
// after the app's identity, so made on first use, after the app has given it.
const QLoggingCategory& debugLines() {
    static const QByteArray name = AppIdentity::current().name.toUtf8() + ".debug";
    static const QLoggingCategory category(name.constData(), QtInfoMsg);
    return category;
}
}  // namespace

bool debugLinesShown() { return debugLines().isDebugEnabled(); }

void consoleLine(const QString& line) {
    const bool shown = !line.startsWith(QLatin1String("DEBUG:")) || debugLinesShown();
    const QByteArray bytes = line.toUtf8();
    QMutexLocker lock(&consoleMutex);
    if (shown) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (activeCapture) activeCapture->lines_.append(line);
}

QString shortestDouble(double value) {
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Fixed notation with the shortest round-trip digits; 1e308 needs 309 digits plus sign.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text;
}

ConsoleCapture::ConsoleCapture() {
    QMutexLocker lock(&consoleMutex);
    previous_ = activeCapture;
    activeCapture = this;
}

ConsoleCapture::~ConsoleCapture() {
    QMutexLocker lock(&consoleMutex);
    activeCapture = previous_;
}

QStringList ConsoleCapture::lines() const {
    QMutexLocker lock(&consoleMutex);
    return lines_;
}

bool ConsoleCapture::contains(const QString& fragment) const {
    const QStringList all = lines();
    for (const QString& line : all)
        if (line.contains(fragment)) return true;
    return false;
}

}  // namespace platform
