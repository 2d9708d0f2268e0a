#include "DeepLinks.h"

#include "editor/StateManager.h"
#include "tools/ToolCommands.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace lumaveil::DeepLinks {
namespace {

// Console name of a category; values outside the listed cases fall through to an empty name.
const char* caseName(CategoryOption option) {
    switch (option) {
        case CategoryOption::annotate: return "annotate";
        case CategoryOption::draw: return "draw";
        case CategoryOption::filter: return "filter";
        case CategoryOption::crop: return "crop";
        case CategoryOption::frame: return "frame";
        case CategoryOption::scan: return "scan";
    }
    return "";
}

}  // namespace

namespace {

// Characters that would let outside text forge or reorder what a reader sees in the log: C0 and C1 controls,
// DEL, line and paragraph separators, and the bidirectional controls that flip the text after them.
bool unsafeForLog(char16_t c) {
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return true;
    if (c == 0x061c || c == 0x200e || c == 0x200f || c == 0x2028 || c == 0x2029) return true;
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

// Caps the output at 512 UTF-16 units before escaping, so a long link cannot flood the console.
QString loggable(const QString& text) {
    constexpr qsizetype maxLength = 512;
    QString head = text.left(maxLength);
    // Never end on half a surrogate pair.
    if (!head.isEmpty() && head.back().isHighSurrogate()) head.chop(1);
    QString out;
    for (QChar c : head) {
        const char16_t u = c.unicode();
        if (u < 0x100 && unsafeForLog(u))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (unsafeForLog(u))
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    // The ellipsis depends on the input's length, not on the output's, because escapes can make
    // the output longer than its input.
    if (text.size() > maxLength) out += QStringLiteral("...");
    return out;
}

QString rawScheme(const QString& rawUrl) {
    const qsizetype colon = rawUrl.indexOf(QLatin1Char(':'));
    // A missing colon (-1) and a leading colon (0) both mean there is no scheme.
    if (colon <= 0) return {};
    const QString scheme = rawUrl.left(colon);
    // A scheme is a letter followed by letters, digits, '+', '-' or '.'.
    if (!scheme.at(0).isLetter()) return {};
    // Only ASCII letters and digits pass, plus '+', '-' and '.'; any other character voids the
    // scheme.
    for (QChar c : scheme)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('+') && c != QLatin1Char('-') &&
            c != QLatin1Char('.'))
            return {};
    return scheme;
}

QString rawHost(const QString& rawUrl) {
    const QString scheme = rawScheme(rawUrl);
    if (scheme.isEmpty()) return {};
    const QString rest = rawUrl.mid(scheme.size() + 1);
    if (!rest.startsWith(QStringLiteral("//"))) return {};
    QString authority = rest.mid(2);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0) authority.truncate(end);
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) authority = authority.mid(at + 1);
    const qsizetype port = authority.lastIndexOf(QLatin1Char(':'));
    // A bracketed IPv6 host keeps everything after its last colon, because that colon may sit
    // inside the address.
    if (port >= 0 && !authority.startsWith(QLatin1Char('['))) authority.truncate(port);
    return authority;
}

void handleIncomingURL(const QString& rawUrl, StateManager& state, const AppServices& services) {
    platform::consoleLine(QStringLiteral("DEBUG: handleIncomingURL called with: ") + loggable(rawUrl));
    // Compares the scheme exactly as written; any other scheme ignores the link.
    if (rawScheme(rawUrl) != scheme) return;
    const QString host = rawHost(rawUrl);

    if (host == QLatin1String("open")) {
        platform::consoleLine(QStringLiteral("DEBUG: Received open URL from share extension"));
        // No context object is given, so the post runs after 0.3 s whatever happens to the caller
        // meanwhile.
        services.scheduler.mainAfter(openDelaySeconds, nullptr, [&center = services.notifications] {
            center.post(ToolNotification::checkClipboardForSharedImage);
        });
        return;
    }

    if (host == QLatin1String("shared-image")) {
        platform::consoleLine(QStringLiteral("DEBUG: Received shared image URL: ") + loggable(rawUrl));
        // Strict parsing rejects malformed percent-escapes and the like, which end the handling
        // here.
        const QUrl url(rawUrl, QUrl::StrictMode);
        if (!url.isValid() || !url.hasQuery()) return;
        // Names and values arrive fully decoded, so "category=%4Darkup" yields "Markup".
        const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        for (const auto& [name, value] : items) {
            if (name != QLatin1String("category")) continue;
            // Only the first item counts; one without a value matches no category.
            const QString category = value;
            // Bound to the state as its context, so the change is dropped if the state is gone
            // before the loop turns.
            services.scheduler.mainAsync(&state, [category, &state] { setCategory(category, state); });
            return;
        }
    }
}

void setCategory(const QString& value, StateManager& state) {
    const auto option = fromRawValue<CategoryOption>(value);
    // Values that are not a category's raw value are ignored without a console line.
    if (!option) return;
    state.setCategoryOption(*option);
    platform::consoleLine(QStringLiteral("DEBUG: Set category to: ") + QLatin1String(caseName(*option)));
}

}  // namespace lumaveil::DeepLinks
