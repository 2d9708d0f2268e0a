/*
 * Builds request tokens as a random run, a Base64 time stamp and a second random run. Each call
 * makes two fresh random runs and encodes the time given, or the current time. stampText writes
 * the number in shortest round-trip fixed notation, which both tokens and callers rely on.
 */
#include "services/BackendProtector.h"

#include <QDateTime>
#include <QUuid>

#include <charconv>
#include <chrono>

namespace quaystone {

namespace {

QString randomRun() {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The UUID text is 36 characters, whose Base64 is 48 characters, so cutting to runLength
    // characters always has enough.
    return QString::fromLatin1(uuid.toUtf8().toBase64()).left(BackendProtector::runLength);
}

double nowSince1970() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

}  // namespace

QString BackendProtector::requestToken() {
    return requestToken(nowSince1970());
}

QString BackendProtector::requestToken(double secondsSince1970) {
    const QString prefix = randomRun();
    const QString suffix = randomRun();
    // Seconds become milliseconds before writing, for example 1734140000.5 seconds is stamped as
    // 1734140000500.0.
    const QByteArray stamp = stampText(secondsSince1970 * stampUnitsPerSecond).toUtf8().toBase64();
    return prefix + QString::fromLatin1(stamp) + suffix;
}

QString BackendProtector::stampText(double unitsSince1970) {
    // Fixed notation at its shortest round-trip length; a double has at most ~330 digits that way.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, unitsSince1970, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // A whole count such as "5" gets ".0", but "nan" and "inf" (found by their letters) are left
    // as written.
    if (!text.contains(u'.') && !text.contains(u'n') && !text.contains(u'i')) text += QStringLiteral(".0");
    return text;
}

}  // namespace quaystone
