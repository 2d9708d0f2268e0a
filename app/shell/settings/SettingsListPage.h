#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace lumaveil {

class SettingsSection;

// A settings page: one scrolling column of sections on "SecondaryColor". Its window title is the
// page's navigation title.
class SettingsListPage : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsListPage(const QString& title, QWidget* parent = nullptr);

    // A new section at the end of the column; no header when `header` is empty.
    SettingsSection* addSection(const QString& header);
    QList<SettingsSection*> sections() const;

private:
    QWidget* column_;
    QVBoxLayout* layout_;
};

}  // namespace lumaveil
