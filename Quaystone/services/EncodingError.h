#pragma once

#include <QString>

#include <exception>
#include <string>

namespace quaystone {

// A value that JSON cannot carry: a non-finite double, or an unsigned integer beyond the signed
// 64-bit range that JSON numbers are read back into.
class EncodingError : public std::exception {
public:
    explicit EncodingError(QString description)
        : description_(std::move(description)), what_(description_.toStdString()) {}

    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString description_;
    std::string what_;
};

}  // namespace quaystone
