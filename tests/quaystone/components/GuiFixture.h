/*
 * Shared base for widget tests that read pixels, with helpers to grab widgets, build boxes and
 * compare colours. SetUp fixes the appearance and animation globals and TearDown restores them, so
 * a test that changes them, such as one forcing a dark scheme, does not affect the next test.
 * PrintTo makes gtest show colours readably in failure messages.
 */
#pragma once

#include "components/Animation.h"
#include "components/Appearance.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// Widget tests: animations off, light appearance, pixels read from QWidget::grab().
class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        quaystone::Animation::setEnabled(false);
        quaystone::Appearance::setOverride(quaystone::ColorScheme::light);
    }
    void TearDown() override {
        quaystone::Appearance::setOverride(std::nullopt);
        quaystone::Animation::setEnabled(true);
    }

    // Converting to ARGB32 makes pixelColor return unpremultiplied channels, whatever format grab
    // produced.
    static QImage shot(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // A plain opaque box of one colour.
    static QWidget* box(QColor color, QSize size, QWidget* parent = nullptr) {
        auto* w = new QWidget(parent);
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, color);
        w->setPalette(p);
        w->setFixedSize(size);
        return w;
    }

    // Each of the four channels, alpha included, may differ by at most the tolerance.
    static bool near(QColor a, QColor b, int tolerance = 3) {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
    }
};

// gtest picks this overload for QColor and prints colours as rgba(r,g,b,a) instead of a byte dump.
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << "rgba(" << c.red() << ',' << c.green() << ',' << c.blue() << ',' << c.alpha() << ')';
}
