#pragma once

#include "Binding.h"

#include <QFileDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <optional>

class QWidget;

namespace quaystone {

// Opens one existing document of the given content types in place (its own location, no copy) and
// writes its address into the caller's binding. An empty pick is ignored; a cancel writes nothing.
// Closing the dialog is left to the dialog itself.
class DocumentPicker : public QObject {
    Q_OBJECT
public:
    DocumentPicker(QStringList types, Binding<std::optional<QUrl>> file, QWidget* parent = nullptr);

    const QStringList& types() const { return types_; }
    // Shows a non-modal file dialog, made once per picker.
    QFileDialog* present();
    QFileDialog* dialog() const { return dialog_; }

    // The dialog's pick, also for tests.
    void didPick(const QList<QUrl>& urls);

    // One filter for all the types together, since any of them may be picked; none when the list is
    // empty or a type stands for any file. Unknown identifiers are left out.
    static QStringList nameFilters(const QStringList& types);

private:
    QStringList types_;
    Binding<std::optional<QUrl>> file_;
    QPointer<QWidget> parentWidget_;
    QPointer<QFileDialog> dialog_;
};

}  // namespace quaystone
