#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace lumaveil {

// A bar control: one symbol fitted into a square of iconSide, centred in a frame of frameSide.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int defaultFrame = 36;

    IconButton(const QString& symbol, double iconSide, const QColor& tint, QWidget* parent = nullptr,
               int frameSide = defaultFrame);

    QString symbol() const { return symbol_; }
    double iconSide() const { return iconSide_; }
    QColor tint() const { return tint_; }
    void setSymbol(const QString& symbol, double iconSide);
    void setTint(const QColor& tint);
    // What a screen reader and the tool tip say; icons alone have no words.
    void setTitle(const QString& title);
    // Where the symbol is drawn.
    QRectF iconRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double iconSide_;
    QColor tint_;
};

}  // namespace lumaveil
