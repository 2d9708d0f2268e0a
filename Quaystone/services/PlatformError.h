#pragma once

#include <QString>

#include <exception>
#include <string>

namespace quaystone {

// The platform's generic error: a domain and a code. The library throws the one with an empty domain
// and code 0 where an operation fails without a more telling error (an unwrapped nothing, a request
// that ended without data or error).
class PlatformError : public std::exception {
public:
    explicit PlatformError(QString domain = {}, int code = 0);

    const QString& domain() const { return domain_; }
    int code() const { return code_; }
    // "The operation couldn't be completed. (<domain> error <code>.)"
    QString localizedDescription() const;
    const char* what() const noexcept override { return what_.c_str(); }

    friend bool operator==(const PlatformError& a, const PlatformError& b) {
        return a.domain_ == b.domain_ && a.code_ == b.code_;
    }

private:
    QString domain_;
    int code_ = 0;
    std::string what_;
};

}  // namespace quaystone
