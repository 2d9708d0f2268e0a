/*
 * Derives the settings colours from the app's secondary asset colour. The row background is that
 * colour 0.05 brighter. The page palette puts the secondary colour behind the page, white on every
 * text role and the row colour under controls. A separate style sheet thins the vertical scroll
 * bar.
 */
#include "SettingsStyle.h"

#include "editor/AssetColors.h"

#include <QAbstractScrollArea>
#include <QPalette>
#include <QScrollBar>
#include <QWidget>

namespace lumaveil {

quaystone::Color settingsRowBackground() {
    return AssetColors::secondary().brightened(0.05);
}

void applySettingsPageStyle(QWidget* page) {
    const QColor background = AssetColors::secondary().toQColor();
    const QColor row = settingsRowBackground().toQColor();
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, background);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, Qt::white);
    // Controls on a row draw on the row's own colour, slightly raised.
    palette.setColor(QPalette::Base, row);
    palette.setColor(QPalette::AlternateBase, row);
    // Buttons take the row colour 30 percent lighter, so they stand apart from the row they sit
    // on.
    palette.setColor(QPalette::Button, row.lighter(130));
    palette.setColor(QPalette::PlaceholderText, AssetColors::barSecondaryForeground());
    page->setPalette(palette);
    page->setAutoFillBackground(true);
}

void applySettingsScrollBar(QAbstractScrollArea* area) {
    // The zero-height add and sub lines hide the step arrows. What is left is a handle rounded by
    // 3 pixels and at least 32 pixels tall, on a transparent track.
    area->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 70); border-radius: 3px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

}  // namespace lumaveil
