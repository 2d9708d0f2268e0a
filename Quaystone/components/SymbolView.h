#pragma once

#include "Color.h"

#include <QWidget>

#include <optional>

namespace quaystone {

// A system symbol drawn at a fixed square size, in a library colour or the widget's text colour.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    explicit SymbolView(const QString& name, double side, std::optional<Color> color = std::nullopt,
                        QWidget* parent = nullptr);

    QString name() const { return name_; }
    std::optional<Color> color() const { return color_; }
    void setColor(std::optional<Color> color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double side_;
    std::optional<Color> color_;
};

}  // namespace quaystone
