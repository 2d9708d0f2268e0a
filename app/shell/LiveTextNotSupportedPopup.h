#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace lumaveil {

class FilledTextButton;
class IconButton;

// The notice shown over the whole window while text recognition cannot run: a dimmed backdrop that
// takes every click, and a centred card with the steps to make it work and an OK button. It covers
// its parent and stays above its siblings; while hidden it is not drawn and takes no input.
class LiveTextNotSupportedPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr double cardWidthFraction = 0.86;
    static constexpr double dimOpacity = 0.5;
    static constexpr int cardRadius = 12;
    static constexpr int closeSide = 36;
    static constexpr int closeOffset = 10;  // left of and below the card's top-right corner

    explicit LiveTextNotSupportedPopup(QWidget* parent);

    bool showModal() const { return showModal_; }
    void setShowModal(bool show);
    void setOnOk(std::function<void()> onOk);

    QWidget* card() const { return card_; }
    FilledTextButton* okButton() const { return ok_; }
    IconButton* closeButton() const { return close_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* instructionsLabel() const { return instructions_; }

    // The texts as written in the source; translations replace them on screen.
    static const char* titleKey();
    static const char* instructionsKey();
    static const char* okKey();

signals:
    void showModalChanged(bool show);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void coverParent();
    void placeCard();
    void retranslate();

    bool showModal_ = false;
    std::function<void()> onOk_;
    QWidget* card_;
    QLabel* title_;
    QLabel* instructions_;
    FilledTextButton* ok_;
    IconButton* close_;
};

}  // namespace lumaveil
