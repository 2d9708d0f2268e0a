#pragma once

#include "editor/StateManager.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace lumaveil {

class ScanOptionItemView;

// The scan tool's bottom panel: the word last tapped, on a white rounded label cut to one line, above
// the row of scan tiles. The word stays until another is tapped.
class ScanOptionsView : public QWidget {
    Q_OBJECT
public:
    explicit ScanOptionsView(StateManager& state, QWidget* parent = nullptr);

    // Hidden while the scanned text is empty.
    QLabel* scanTextLabel() const { return label_; }
    const std::vector<ScanOptionItemView*>& tiles() const { return tiles_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    StateManager& state_;
    QLabel* label_;
    std::vector<ScanOptionItemView*> tiles_;
};

}  // namespace lumaveil
