#pragma once
// The colours a dark desktop theme gives an application, for the tools that picture the app or windows
// as a user with a dark desktop sees them.

#include <QColor>
#include <QPalette>

namespace tools {

inline QPalette darkDesktop(QPalette p) {
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return p;
}

}  // namespace tools
