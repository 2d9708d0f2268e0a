#pragma once

#include <QString>
#include <QWidget>

namespace quaystone {

// Plain wrapped text cut to a number of lines, the last shown line elided; QLabel has no line limit.
// Line ends in the text start new lines.
class LimitedTextLabel : public QWidget {
    Q_OBJECT
public:
    // maxLines 0: no limit.
    explicit LimitedTextLabel(const QString& text = {}, int maxLines = 0, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    int maxLines() const { return maxLines_; }
    void setMaxLines(int lines);
    void setColor(const QColor& color);

    // Lines the text takes at a width, and how many of them are shown.
    int lineCount(int width) const;
    int visibleLineCount(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    int maxLines_;
};

}  // namespace quaystone
