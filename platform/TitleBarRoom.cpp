/*
 * Works out how wide a window must be for its whole title to show. It measures the title as the
 * bar shows it, in a bold title font, and adds fixed room for the buttons. It then raises the
 * window's minimum width and current width to that value.
 */
#include "TitleBarRoom.h"

#include "WholeWindowTitle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

// Title bars set their text bold, at the desktop's title size or the application's, whichever is larger.
QFont titleFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    const QFont application = QApplication::font();
    // Only line heights are compared, and the application font is used when it is taller.
    if (QFontMetrics(application).height() > QFontMetrics(font).height()) font = application;
    font.setBold(true);
    return font;
}

}  // namespace

QString TitleBarRoom::shownTitle(const QWidget& window) {
    const QString title = window.windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    // The title is shown as it is when the window is marked whole, when there is no display name,
    // or when the title already ends with the name. An empty title shows the name alone.
    if (WholeWindowTitle::isWhole(window) || name.isEmpty() || title.endsWith(name)) return title;
    return title.isEmpty() ? name : title + QStringLiteral(" \u2014 ") + name;
}

int TitleBarRoom::width(const QWidget& window) {
    return QFontMetrics(titleFont()).horizontalAdvance(shownTitle(window)) + buttonsRoom;
}

void TitleBarRoom::keep(QWidget& window) {
    const int room = width(window);
    // Equal minimum and maximum mean a fixed width, which is only ever raised.
    if (window.minimumWidth() == window.maximumWidth()) {
        if (window.width() < room) window.setFixedWidth(room);
        return;
    }
    window.setMinimumWidth(std::max(window.minimumWidth(), room));
    if (window.width() < room) window.resize(room, window.height());
}

}  // namespace platform
