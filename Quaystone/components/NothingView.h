#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace quaystone {

class SymbolView;

// An empty-state message: a symbol, the title and an optional smaller subtitle, centred, 8 apart. The
// label colours are those of the appearance its background belongs to (a settings page is dark in
// either appearance), so the text reads on whatever it is drawn on.
class NothingView : public QWidget {
    Q_OBJECT
public:
    NothingView(const QString& title, const std::optional<QString>& subtitle, const QString& symbol,
                QWidget* parent = nullptr);

    SymbolView* symbolView() const { return symbol_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    SymbolView* symbol_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
};

}  // namespace quaystone
