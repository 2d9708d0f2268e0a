#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace lumaveil {

// A group of settings rows: an optional text header above a rounded block on the settings row
// background, with a thin line between rows.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    // No header when `header` is empty.
    explicit SettingsSection(const QString& header = {}, double cornerRadius = 10, QWidget* parent = nullptr);

    // Appends `row` as it is.
    void addRow(QWidget* row);
    // Appends a row of `title` and, at the trailing end, `trailing`; returns the row.
    QWidget* addRow(const QString& title, QWidget* trailing);

    // Where the lines between rows start, from the leading edge (rows with an icon start them past it).
    void setSeparatorInset(int inset);

    QLabel* headerLabel() const { return header_; }  // null without a header
    QList<QWidget*> rows() const;

private:
    QLabel* header_ = nullptr;
    class RowBlock* block_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
};

}  // namespace lumaveil
