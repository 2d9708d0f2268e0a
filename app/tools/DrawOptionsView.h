#pragma once

#include <QWidget>

namespace lumaveil {

// The draw tool's bottom bar is an empty 8 pt strip: the pens come from the tool picker.
class DrawOptionsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 8;

    explicit DrawOptionsView(QWidget* parent = nullptr);
};

}  // namespace lumaveil
