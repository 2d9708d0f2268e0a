/*
 * Makes a file dialog on the first present call and reuses it afterwards. The dialog's
 * urlsSelected signal goes to didPick, which writes the first address into the caller's binding.
 */
#include "DocumentPicker.h"

#include "ContentType.h"

#include <QFileDialog>

namespace quaystone {

DocumentPicker::DocumentPicker(QStringList types, Binding<std::optional<QUrl>> file, QWidget* parent)
    : QObject(parent), types_(std::move(types)), file_(std::move(file)), parentWidget_(parent) {}

QStringList DocumentPicker::nameFilters(const QStringList& types) {
    QStringList patterns;
    for (const QString& identifier : types) {
        const std::optional<ContentType> type = ContentType::fromIdentifier(identifier);
        if (!type) continue;
        // One suffix-less type drops every filter, even when other types have suffixes:
        // {"public.png", "public.data"} gives no filter.
        if (type->suffixes.isEmpty()) return {};
        for (const QString& suffix : type->suffixes) {
            const QString pattern = QStringLiteral("*.") + suffix;
            // Duplicates are skipped. {"public.png", "public.jpeg", "public.text",
            // "public.plain-text"} gives "Documents (*.png *.jpg *.jpeg *.txt)".
            if (!patterns.contains(pattern)) patterns << pattern;
        }
    }
    if (patterns.isEmpty()) return {};
    return {QStringLiteral("Documents (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

QFileDialog* DocumentPicker::present() {
    // dialog_ is a QPointer and resets if the dialog is destroyed, so a new dialog is made then.
    if (!dialog_) {
        dialog_ = new QFileDialog(parentWidget_);
        dialog_->setFileMode(QFileDialog::ExistingFile);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_->setWindowModality(Qt::NonModal);
        const QStringList filters = nameFilters(types_);
        // An empty list leaves the dialog's default filter in place.
        if (!filters.isEmpty()) dialog_->setNameFilters(filters);
        connect(dialog_, &QFileDialog::urlsSelected, this, &DocumentPicker::didPick);
    }
    dialog_->show();
    return dialog_;
}

void DocumentPicker::didPick(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    // Only the first address is kept, which matches the single-file mode.
    file_.set(urls.first());
}

}  // namespace quaystone
