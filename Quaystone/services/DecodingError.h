#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

class QJsonValue;

namespace quaystone {

// Why a JSON value could not become the wanted type, and where: the coding path lists the keys and
// array indexes from the top-level value down to the failing one.
class DecodingError : public std::exception {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    DecodingError(Kind kind, QString description, QStringList codingPath = {});

    static DecodingError typeMismatch(const QString& expectedType, const QJsonValue& found);
    static DecodingError valueNotFound(const QString& expectedType);
    static DecodingError keyNotFound(const QString& key);
    static DecodingError dataCorrupted(const QString& description);

    Kind kind() const { return kind_; }
    const QString& description() const { return description_; }
    const QStringList& codingPath() const { return codingPath_; }
    // Called while the error travels up through containers, so the path reads from the top.
    void prependPathComponent(const QString& component);

    const char* what() const noexcept override { return what_.c_str(); }

private:
    void updateWhat();

    Kind kind_;
    QString description_;
    QStringList codingPath_;
    std::string what_;
};

}  // namespace quaystone
