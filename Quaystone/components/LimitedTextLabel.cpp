/*
 * A line-limited text widget built on QTextLayout. layOut wraps the text at a width and reports
 * line count, total height and widest line, with a per-line callback; lineCount, heightForWidth
 * and sizeHint all go through it. paintEvent lays the text out again itself, so it can draw whole
 * lines and replace the last shown one with the elided remainder. The setters and a font change
 * call updateGeometry, so layouts ask for a new height.
 */
#include "LimitedTextLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quaystone {

namespace {

// The result of one layout pass: lines made, summed line heights, and the widest natural line
// width.
struct LaidOut {
    int lines = 0;
    double height = 0;
    double naturalWidth = 0;
};

QString withLineSeparators(QString text) {
    // Each newline becomes a line separator, so it forces a break inside the one QTextLayout.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Lays the text out at `width`, stopping after `limit` lines (0: all), and calls `visit` per line.
template <typename Visit>
LaidOut layOut(const QString& text, const QFont& font, double width, Visit visit) {
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption option;
    // Words longer than the width are broken anywhere instead of overflowing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    LaidOut result;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // Lines are stacked at the running height, so height ends as the sum of all line heights.
        line.setPosition(QPointF(0, result.height));
        result.height += line.height();
        result.naturalWidth = std::max(result.naturalWidth, line.naturalTextWidth());
        ++result.lines;
        visit(layout, line, result.lines);
    }
    layout.endLayout();
    return result;
}

}  // namespace

LimitedTextLabel::LimitedTextLabel(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), maxLines_(std::max(0, maxLines)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LimitedTextLabel::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

void LimitedTextLabel::setMaxLines(int lines) {
    maxLines_ = std::max(0, lines);
    updateGeometry();
    update();
}

void LimitedTextLabel::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

int LimitedTextLabel::lineCount(int width) const {
    // Widths below 1 are treated as 1.
    return layOut(text_, font(), std::max(1, width), [](auto&, auto&, int) {}).lines;
}

int LimitedTextLabel::visibleLineCount(int width) const {
    const int lines = lineCount(width);
    // For example, 5 lines with maxLines 3 shows 3, while maxLines 0 shows all 5.
    return maxLines_ > 0 ? std::min(lines, maxLines_) : lines;
}

int LimitedTextLabel::heightForWidth(int width) const {
    // Empty text takes no height.
    if (text_.isEmpty()) return 0;
    double height = 0;
    layOut(text_, font(), std::max(1, width), [&](QTextLayout&, QTextLine& line, int number) {
        if (maxLines_ == 0 || number <= maxLines_) height = line.position().y() + line.height();
    });
    return static_cast<int>(std::ceil(height));
}

QSize LimitedTextLabel::sizeHint() const {
    // One unwrapped line per paragraph, as wide as the longest.
    const LaidOut natural = layOut(text_, font(), 1e6, [](auto&, auto&, int) {});
    const int width = static_cast<int>(std::ceil(natural.naturalWidth));
    // The height is that of the text at its natural width, with the line limit applied.
    return QSize(width, heightForWidth(std::max(1, width)));
}

// One line; layouts that honour height for width ask for the rest.
QSize LimitedTextLabel::minimumSizeHint() const {
    // Zero width lets a layout squeeze the label, and one line's height keeps non-empty text
    // visible.
    return QSize(0, text_.isEmpty() ? 0 : fontMetrics().height());
}

void LimitedTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Widths below 1 are treated as 1, as in lineCount and heightForWidth.
    const double lineWidth = std::max(1, width());
    QTextLayout layout(withLineSeparators(text_), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    // The same wrap mode and stacking as layOut, so the painted lines match the measured height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    const int total = layout.lineCount();
    const int shown = maxLines_ > 0 ? std::min(total, maxLines_) : total;
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout.lineAt(i);
        // The last shown line is replaced only when text remains beyond the limit.
        if (i == shown - 1 && total > shown) {
            // The rest of the text on one elided line.
            QString rest = layout.text().mid(line.textStart());
            // Forced breaks in the remainder become spaces so it fits on the one elided line.
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString elided = painter.fontMetrics().elidedText(rest, Qt::ElideRight, width());
            // drawText takes a baseline, so the line's ascent is added to its top.
            painter.drawText(QPointF(0, line.position().y() + line.ascent()), elided);
            continue;
        }
        // Each line carries its own position, so it is drawn at offset zero.
        line.draw(&painter, QPointF(0, 0));
    }
}

void LimitedTextLabel::changeEvent(QEvent* event) {
    // A new font changes the measured heights, so layouts are asked to query them again.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

}  // namespace quaystone
