/*
 * Reads a Sparkle RSS feed with a streaming XML reader, passing start tags, end tags and text to
 * handlers. Those handlers gather each item's title, short version and publication date. An item
 * joins items at its end tag only when its date parses.
 */
#include "services/SparkleRSSParser.h"

#include "services/FeedDateFormatter.h"

#include <QXmlStreamReader>

namespace quaystone::Sparkle {

void RSSParser::didStartElement(const QString& elementName) {
    currentElement = elementName;
    // Clearing the fields at each item start keeps one item's values from carrying into an item
    // that lacks them.
    if (elementName == QLatin1String("item")) {
        currentTitle.clear();
        currentVersion.clear();
        currentDate.clear();
    }
}

void RSSParser::foundCharacters(const QString& text) {
    // Text that is only whitespace between tags is skipped; trimmed pieces are appended with
    // nothing between them.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    if (currentElement == QLatin1String("title")) {
        currentTitle += trimmed;
    } else if (currentElement == QLatin1String("sparkle:shortVersionString")) {
        currentVersion += trimmed;
    } else if (currentElement == QLatin1String("pubDate")) {
        currentDate += trimmed;
    }
}

void RSSParser::didEndElement(const QString& elementName) {
    if (elementName != QLatin1String("item")) return;
    const std::optional<Date> date = FeedDateFormatter::shared().date(currentDate);
    // An item whose date does not parse is dropped, not added with a default date.
    if (!date) return;
    items.push_back(Cast::Item{currentTitle, *date, currentVersion});
}

bool RSSParser::parse(QByteArrayView data) {
    QXmlStreamReader reader(data.toByteArray());
    // Feeds use the "sparkle:" prefix without declaring it; with namespaces on that is an error.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                // qualifiedName keeps the prefix, so the handlers compare against
                // "sparkle:shortVersionString" as it is written.
                didStartElement(reader.qualifiedName().toString());
                break;
            case QXmlStreamReader::EndElement:
                didEndElement(reader.qualifiedName().toString());
                break;
            case QXmlStreamReader::Characters:
                // CDATA sections are skipped, so a title given only as CDATA stays empty.
                if (!reader.isCDATA()) foundCharacters(reader.text().toString());
                break;
            default:
                break;
        }
    }
    // Items gathered before an error stay in items even though false is returned.
    return !reader.hasError();
}

}  // namespace quaystone::Sparkle
