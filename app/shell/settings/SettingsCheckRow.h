#pragma once

#include <QAbstractButton>

namespace lumaveil {

// A settings row that is one button: its title at the leading end and, while marked, a check mark at
// the trailing end. The whole row takes the click.
class SettingsCheckRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsCheckRow(const QString& title, QWidget* parent = nullptr);

    bool isMarked() const { return marked_; }
    void setMarked(bool marked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool marked_ = false;
};

}  // namespace lumaveil
