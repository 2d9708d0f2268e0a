#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace lumaveil {

// A wide white button with a coloured text, as the app's cards and the onboarding use it: the text is
// centred, the shape is a rounded rectangle or, with capsule(), a capsule.
class FilledTextButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int defaultPadding = 16;

    FilledTextButton(const QString& text, const QFont& font, const QColor& textColor,
                     QWidget* parent = nullptr);

    // A rounded rectangle of this corner radius.
    void setCornerRadius(double radius);
    // Ends fully round, whatever the height.
    void setCapsule();
    QColor textColor() const { return textColor_; }
    QColor fillColor() const { return Qt::white; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor textColor_;
    double radius_ = 12;
    bool capsule_ = false;
    bool focusRing_ = false;  // only when the keyboard brought the focus
};

}  // namespace lumaveil
