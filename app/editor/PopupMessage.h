#pragma once

#include <QString>

namespace lumaveil {

// The floating message of the root view: its kind decides the colour, the text is shown as is.
struct PopupMessage {
    enum class Kind { warning, success, error };

    Kind kind = Kind::warning;
    QString text;

    static PopupMessage warning(QString text) { return {Kind::warning, std::move(text)}; }
    static PopupMessage success(QString text) { return {Kind::success, std::move(text)}; }
    static PopupMessage error(QString text) { return {Kind::error, std::move(text)}; }
};

}  // namespace lumaveil
