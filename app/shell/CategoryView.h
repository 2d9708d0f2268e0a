#pragma once

#include "editor/Options.h"

#include <QWidget>

class QLabel;

namespace lumaveil {

// The editor area while no photo is picked: the tool's name, what it does, and "Pick a photo".
// The text column is at most 700 wide and centred; only the button opens the picker.
class CategoryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxCardWidth = 700;

    explicit CategoryView(CategoryOption category, QWidget* parent = nullptr);

    void setCategory(CategoryOption category);
    CategoryOption category() const { return category_; }

    static QString title(CategoryOption category);
    static QString description(CategoryOption category);

    QWidget* card() const { return card_; }
    QWidget* pickButton() const { return pickButton_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* descriptionLabel() const { return description_; }

signals:
    // The picker should open.
    void showImagePicker();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CategoryOption category_;
    QWidget* card_;
    QLabel* title_;
    QLabel* description_;
    QWidget* pickButton_;
};

}  // namespace lumaveil
