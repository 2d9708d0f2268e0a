#pragma once

#include "services/SparkleCast.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace quaystone::Sparkle {

// Reads an update feed element by element, keeping each item's title, short version and date. Element
// names are compared with their prefix ("sparkle:shortVersionString"), so namespaces are not processed.
// Meant for one document: items only grow.
class RSSParser {
public:
    std::vector<Cast::Item> items;
    QString currentElement;
    QString currentTitle;
    QString currentVersion;
    QString currentDate;

    // The three events the reader answers.
    void didStartElement(const QString& elementName);
    void foundCharacters(const QString& text);
    void didEndElement(const QString& elementName);

    // Runs an XML reader over `data`, feeding the events above. CDATA blocks are not character data here.
    // A parse error stops the reading; the items accepted before it stay. False on a parse error.
    bool parse(QByteArrayView data);
};

}  // namespace quaystone::Sparkle
