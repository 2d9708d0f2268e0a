#pragma once

#include "editor/DetectionSettings.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class TextRecognizer;
class UserDefaults;
}

namespace lumaveil {

class StateManager;

// The recognition languages in priority order. The order lives in the state and, after each
// completed move, in "savedDetecLanguages"; opening the page or switching edit mode writes nothing.
// Rows are told apart by position, so a repeated language is simply two rows. Each language whose
// recognition model is missing says so, with the command that installs it.
class DetectLanguageView : public QWidget {
    Q_OBJECT
public:
    // The installed recognition models, by Tesseract's names, possibly still to come.
    using InstalledModels = std::function<QFuture<QStringList>()>;
    // Asks `recognizer`, off the main thread: its first answer may start an engine.
    static InstalledModels modelsOf(platform::TextRecognizer& recognizer);
    // "sudo apt install tesseract-ocr-chi-sim" for Simplified Chinese.
    static QString installCommand(DetectLanguage language);

    // The order the user gives is stored in `preferences`.
    DetectLanguageView(StateManager& state, platform::UserDefaults& preferences,
                       InstalledModels installed = {}, QWidget* parent = nullptr);

    // The list's move: the rows at `sourceRows` go before the row that was at `destination` (the
    // list's length for the end), keeping their order; the new order is stored.
    void moveLanguages(QList<int> sourceRows, int destination);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing);

    QLabel* notice() const { return notice_; }
    QListWidget* list() const { return list_; }
    QPushButton* editButton() const { return editButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuild();
    void setInstalledModels(const QStringList& models);
    // Alt+Up / Alt+Down in edit mode.
    bool moveCurrentRow(int step);

    StateManager& state_;
    platform::UserDefaults& preferences_;
    std::optional<QStringList> installedModels_;  // unknown until the recogniser answers
    QLabel* notice_;
    QListWidget* list_;
    QPushButton* editButton_;
    bool editing_ = false;
};

}  // namespace lumaveil
