#pragma once
// Readable GoogleTest failure output for the Qt types the tests compare. Force-included in every test.

#include <QDebug>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }
inline void PrintTo(const QSizeF& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }
