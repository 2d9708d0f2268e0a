#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace lumaveil {

class ImageIntake;

// The photo picker of a desktop: a file dialog for the image types Qt can read. A choice goes through
// the intake (bounded decode off the main thread, 4096-pixel limit); a cancel or an unreadable file changes
// nothing.
class ImagePicker {
public:
    // "Images (*.png *.jpg ...)" and "All files (*)".
    static QStringList nameFilters();

    // Opens the dialog window-modal over `parent`; returns whether a file was chosen (and handed to the intake).
    static bool pick(QWidget* parent, ImageIntake& intake);

    // Seam for tests: replaces the dialog; returns the chosen path, empty for a cancel.
    static inline std::function<QString(QWidget*)> chooseFile;
};

}  // namespace lumaveil
