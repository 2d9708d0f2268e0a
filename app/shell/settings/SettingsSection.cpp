/*
 * Builds a settings section as an optional footnote header over a RowBlock, a rounded widget whose
 * vertical layout holds the rows with no spacing. The block paints its own background and the
 * lines between visible rows, so rows added through either addRow need no frame. setSeparatorInset
 * moves where those lines start and repaints. rows() reports the block's direct child widgets.
 */
#include "SettingsSection.h"

#include "SettingsStyle.h"

#include "components/TextStyle.h"
#include "editor/AssetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace lumaveil {
namespace {

constexpr int rowHeight = 44;
constexpr int rowInset = 16;

}  // namespace

// The rounded block behind the rows; it draws the separators too, so a row needs no frame of its own.
class RowBlock : public QWidget {
public:
    RowBlock(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

    // The inset is public so SettingsSection can change it; it starts at the rows' own inset.
    int separatorInset = rowInset;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius_, radius_);
        p.fillPath(shape, settingsRowBackground().toQColor());
        QColor line = AssetColors::barSecondaryForeground();
        line.setAlphaF(0.25);
        p.setPen(QPen(line, 0.5));
        // A line goes under each visible direct child whose bottom lies above the block's bottom,
        // so the last row, which touches the rounded edge, gets none. In a 132-pixel block of
        // three 44-pixel rows, lines fall at y = 44 and 88. The third row's bottom is 131, and 131
        // + 1 reaches 132, so it is skipped.
        const QList<QWidget*> rows = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* row : rows) {
            if (!row->isVisible() || row->geometry().bottom() + 1 >= height()) continue;
            const qreal y = row->geometry().bottom() + 1;
            p.drawLine(QPointF(separatorInset, y), QPointF(width(), y));
        }
    }

private:
    double radius_;
};

SettingsSection::SettingsSection(const QString& header, double cornerRadius, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!header.isEmpty()) {
        header_ = new QLabel(header, this);
        header_->setTextFormat(Qt::PlainText);
        header_->setFont(quaystone::font(quaystone::TextStyle::footnote));
        QPalette palette = header_->palette();
        palette.setColor(QPalette::WindowText, AssetColors::barSecondaryForeground());
        header_->setPalette(palette);
        header_->setContentsMargins(rowInset, 0, rowInset, 0);
        layout->addWidget(header_);
    }
    block_ = new RowBlock(cornerRadius, this);
    rows_ = new QVBoxLayout(block_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    layout->addWidget(block_);
}

void SettingsSection::addRow(QWidget* row) {
    // Reparenting into the block is what makes the row a direct child that the separators and
    // rows() see.
    row->setParent(block_);
    rows_->addWidget(row);
}

QWidget* SettingsSection::addRow(const QString& title, QWidget* trailing) {
    auto* row = new QWidget(block_);
    row->setMinimumHeight(rowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(rowInset, 4, rowInset, 4);
    auto* label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    // With the trailing control as the label's buddy, a mnemonic in the title moves focus to that
    // control.
    label->setBuddy(trailing);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(trailing);
    trailing->setAccessibleName(title);
    addRow(row);
    return row;
}

void SettingsSection::setSeparatorInset(int inset) {
    block_->separatorInset = inset;
    block_->update();
}

QList<QWidget*> SettingsSection::rows() const {
    return block_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace lumaveil
