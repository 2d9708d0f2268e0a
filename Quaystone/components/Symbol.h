#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace quaystone {

// A system symbol, identified by its name. Drawing goes through Symbols.
class Symbol {
public:
    // Symbol groups for pickers, in picker order.
    enum class Category {
        recent,
        object,
        human,
        nature,
        health,
        commerce,
        gaming,
        device,
        camera,
        transport
    };

    explicit Symbol(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    const QString& id() const { return name_; }
    bool operator==(const Symbol&) const = default;

    // Null when neither our drawings nor the icon theme has the name.
    QImage render(QSize size, std::optional<QColor> tint = std::nullopt) const;

    static const QList<Category>& allCases();
    static Symbol icon(Category category);
    // Made anew on each read: the additions of system 17.0 come after the base list when the
    // running system (OperatingSystemVersion) is 17.0 or later.
    static QList<Symbol> symbols(Category category);
    // 53 symbols, sorted by name once, on first read.
    static const QList<Symbol>& commonSymbols();

private:
    QString name_;
};

inline size_t qHash(const Symbol& symbol, size_t seed = 0) {
    return qHash(symbol.name(), seed);
}

}  // namespace quaystone
