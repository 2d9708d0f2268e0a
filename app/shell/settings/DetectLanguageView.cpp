/*
 * Runs the settings page for the ordered list of detect languages, one row per entry of
 * StateManager::detectLanguages. Edit mode turns on internal drags and Alt+Up/Down. Both routes
 * end in moveLanguages, which reorders the state and stores the joined names under
 * "savedDetecLanguages". The state's change signal calls refresh, which rebuilds the rows only
 * when they differ from the state. An optional future of installed models, read at once or through
 * a watcher, marks rows whose recognition model is missing.
 */
#include "DetectLanguageView.h"

#include "SettingsPages.h"
#include "SettingsSection.h"
#include "SettingsStyle.h"

#include "editor/AssetColors.h"
#include "editor/StateManager.h"
#include "platform/TextRecognizer.h"
#include "platform/UserDefaults.h"

#include <QDropEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace lumaveil {
namespace {

constexpr int rowHeight = 44;
constexpr int rowInset = 16;
// Holds the language as its enum's int.
constexpr int languageRole = Qt::UserRole;
// Holds the translated "(not installed)" text. It is unset for an installed language.
constexpr int missingRole = Qt::UserRole + 1;

// A language row: its name, a dimmed "not installed" after it when the model is missing, a separator
// below, and the reorder handle while the list is in edit mode.
class LanguageRowDelegate : public QStyledItemDelegate {
public:
    // The delegate reads the view's editing_ flag by reference at each paint. It is parented to
    // the list, a child of the view, so the flag outlives it.
    LanguageRowDelegate(const bool& editing, QObject* parent)
        : QStyledItemDelegate(parent), editing_(editing) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), rowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        if (option.state & QStyle::State_Selected) p->fillRect(r, QColor(255, 255, 255, 24));
        const QColor dim = AssetColors::barSecondaryForeground();
        QRect text = r.adjusted(rowInset, 0, -rowInset, 0);
        if (editing_) {
            const int handleWidth = 18;
            const QRect handle(r.right() - rowInset - handleWidth, r.center().y() - 5, handleWidth, 11);
            p->setPen(QPen(dim, 1.5));
            for (int i = 0; i < 3; ++i)
                p->drawLine(QPointF(handle.left(), handle.top() + i * 5),
                            QPointF(handle.right(), handle.top() + i * 5));
            text.setRight(handle.left() - 8);
        }
        // The name comes from languageRole, not from the item text, because the item text may also
        // carry the "(not installed)" suffix.
        const QString name = index.data(languageRole).isValid()
                                 ? rawValue(DetectLanguage(index.data(languageRole).toInt()))
                                 : index.data(Qt::DisplayRole).toString();
        p->setFont(option.font);
        p->setPen(Qt::white);
        const QFontMetrics metrics(option.font);
        const QString shown = metrics.elidedText(name, Qt::ElideRight, text.width());
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
        const QString missing = index.data(missingRole).toString();
        if (!missing.isEmpty()) {
            p->setPen(dim);
            // The dimmed suffix starts 6 after the shown name, even when that name was elided.
            p->drawText(text.adjusted(metrics.horizontalAdvance(shown) + 6, 0, 0, 0),
                        Qt::AlignLeft | Qt::AlignVCenter, missing);
        }
        QColor line = dim;
        line.setAlphaF(0.25);
        p->setPen(QPen(line, 0.5));
        // A half-point separator at 25 % alpha, inset on the leading side only.
        p->drawLine(QPointF(r.left() + rowInset, r.bottom() + 0.5), QPointF(r.right(), r.bottom() + 0.5));
        p->restore();
    }

private:
    const bool& editing_;
};

// The list takes a drop of its own row as a move: it hands the rows and the place to the page, which
// reorders the state and rebuilds the rows, and it reports a copy so the drag removes nothing itself.
// Foreign drags never get this far: in internal-move mode the view refuses them as they enter.
class LanguageList : public QListWidget {
public:
    using Move = std::function<void(QList<int> rows, int destination)>;
    LanguageList(Move move, QWidget* parent) : QListWidget(parent), move_(std::move(move)) {}

protected:
    void dropEvent(QDropEvent* event) override {
        QList<int> rows;
        for (const QModelIndex& index : selectedIndexes()) rows << index.row();
        // With single selection this gives at most one row.
        if (rows.isEmpty() && currentRow() >= 0) rows << currentRow();
        const QPoint at = event->position().toPoint();
        const QModelIndex under = indexAt(at);
        int destination = count();
        // Dropping below a row's middle goes after it. Example: the lower half of row 1 gives 2. A
        // drop beside the rows goes to the end.
        if (under.isValid()) destination = under.row() + (at.y() > visualRect(under).center().y() ? 1 : 0);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // A row let go where it was is no move, and stores nothing.
        const bool inPlace = rows.size() == 1 && (destination == rows[0] || destination == rows[0] + 1);
        if (!rows.isEmpty() && !inPlace) move_(rows, destination);
    }

private:
    Move move_;
};

// Reads the languages back from the rows' role data, so refresh can compare them with the state.
std::vector<DetectLanguage> shownLanguages(const QListWidget* list) {
    std::vector<DetectLanguage> languages;
    for (int row = 0; row < list->count(); ++row)
        languages.push_back(DetectLanguage(list->item(row)->data(languageRole).toInt()));
    return languages;
}

}  // namespace

DetectLanguageView::InstalledModels DetectLanguageView::modelsOf(platform::TextRecognizer& recognizer) {
    // The returned function holds the recognizer by reference, so the recognizer must outlive its
    // call.
    return [&recognizer] { return recognizer.installedModelsInBackground(); };
}

QString DetectLanguageView::installCommand(DetectLanguage language) {
    QString package = tesseractLanguage(language);
    package.replace(QLatin1Char('_'), QLatin1Char('-'));
    return QStringLiteral("sudo apt install tesseract-ocr-") + package;
}

DetectLanguageView::DetectLanguageView(StateManager& state, platform::UserDefaults& preferences,
                                       InstalledModels installed, QWidget* parent)
    : QWidget(parent), state_(state), preferences_(preferences) {
    setWindowTitle(tr("Detect Language"));
    applySettingsPageStyle(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(12);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    editButton_ = new QPushButton(tr("Edit"), this);
    editButton_->setObjectName(QLatin1String(navigationBarTrailingItemName));
    editButton_->setFlat(true);
    editButton_->setCursor(Qt::PointingHandCursor);
    QPalette buttonPalette = editButton_->palette();
    buttonPalette.setColor(QPalette::ButtonText,
                           quaystone::Color::systemBlue().toQColor(quaystone::ColorScheme::dark));
    editButton_->setPalette(buttonPalette);
    connect(editButton_, &QPushButton::clicked, this, [this] { setEditing(!editing_); });
    bar->addWidget(editButton_);
    layout->addLayout(bar);

    auto* noticeSection = new SettingsSection(QString(), 8, this);
    notice_ = new QLabel(
        tr("⚠️ An array of languages to detect, in priority order. If you make any change, you "
           "have to reselect the image to apply it."));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setContentsMargins(16, 12, 16, 12);
    noticeSection->addRow(notice_);
    layout->addWidget(noticeSection);

    // Drops on the list come back here as a move of state rows.
    list_ = new LanguageList([this](QList<int> rows, int destination) { moveLanguages(rows, destination); },
                             this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drags start as moves. LanguageList::dropEvent then reports a copy and leaves the reordering
    // to moveLanguages.
    list_->setDefaultDropAction(Qt::MoveAction);
    // The delegate holds editing_ by reference, so setEditing changes what it paints.
    list_->setItemDelegate(new LanguageRowDelegate(editing_, list_));
    list_->setStyleSheet(QStringLiteral("QListWidget { background: %1; border: none; border-radius: 10px; }")
                             .arg(settingsRowBackground().toQColor().name()));
    applySettingsScrollBar(list_);
    // The filter catches Alt+Up/Down on the list.
    list_->installEventFilter(this);
    layout->addWidget(list_, 1);

    connect(&state_, &StateManager::detectLanguagesChanged, this, &DetectLanguageView::refresh);
    // Must follow the list's creation, since it sets the list's drag mode.
    setEditing(false);
    rebuild();

    if (installed) {
        const QFuture<QStringList> models = installed();
        if (models.isFinished()) {
            // A finished future without a result leaves installedModels_ unset, so no row is
            // marked.
            if (models.resultCount() > 0) setInstalledModels(models.result());
        } else {
            auto* watcher = new QFutureWatcher<QStringList>(this);
            connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
                if (watcher->future().resultCount() > 0) setInstalledModels(watcher->result());
                // The watcher is parented to the view and removes itself once it has been read.
                watcher->deleteLater();
            });
            watcher->setFuture(models);
        }
    }
}

void DetectLanguageView::moveLanguages(QList<int> sourceRows, int destination) {
    std::vector<DetectLanguage> languages = state_.detectLanguages();
    const int count = int(languages.size());
    // Rows are sorted, made unique and limited to the list's range before use.
    std::sort(sourceRows.begin(), sourceRows.end());
    sourceRows.erase(std::unique(sourceRows.begin(), sourceRows.end()), sourceRows.end());
    sourceRows.removeIf([count](int row) { return row < 0 || row >= count; });
    if (sourceRows.isEmpty()) return;
    destination = std::clamp(destination, 0, count);

    std::vector<DetectLanguage> moved, rest;
    for (int row = 0; row < count; ++row)
        (sourceRows.contains(row) ? moved : rest).push_back(languages[std::size_t(row)]);
    const auto before =
        std::count_if(sourceRows.begin(), sourceRows.end(), [&](int row) { return row < destination; });
    // destination counts positions in the old list, so moved rows above it are subtracted.
    // Example: [A,B,C,D] with rows {0} and destination 3 gives before = 1, and A is inserted at 2,
    // giving [B,C,A,D].
    rest.insert(rest.begin() + (destination - before), moved.begin(), moved.end());
    state_.setDetectLanguages(rest);
    // Set after the state change, so the selection follows the moved row rather than its old
    // index.
    list_->setCurrentRow(int(destination - before));  // the moved row stays the current one

    QStringList names;
    for (DetectLanguage language : state_.detectLanguages()) names << rawValue(language);
    // Stores the state's list as read back, in the comma-joined form loadInto reads.
    preferences_.set(QStringLiteral("savedDetecLanguages"), names.join(QLatin1Char(',')));
}

void DetectLanguageView::setEditing(bool editing) {
    editing_ = editing;
    editButton_->setText(editing ? tr("Done") : tr("Edit"));
    // Drags are allowed only while editing.
    list_->setDragDropMode(editing ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    list_->setDragEnabled(editing);
    // The repaint shows or hides the handles, which the delegate draws from editing_.
    list_->viewport()->update();
}

bool DetectLanguageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Alt alone reorders. Any other key goes to the list as usual.
        if (editing_ && key->modifiers() == Qt::AltModifier) {
            if (key->key() == Qt::Key_Up) return moveCurrentRow(-1);
            if (key->key() == Qt::Key_Down) return moveCurrentRow(+1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DetectLanguageView::moveCurrentRow(int step) {
    const int row = list_->currentRow();
    const int target = row + step;
    // The key is consumed even at the ends, so Alt+Up on the first row does not fall through to
    // the list's own navigation.
    if (row < 0 || target < 0 || target >= list_->count()) return true;  // at an end: nothing to move
    // Moving down needs target+1 because moveLanguages subtracts the moved row. Example: row 1
    // down gives destination 3 and lands at 2; row 2 up gives destination 1 and lands at 1.
    moveLanguages({row}, step < 0 ? target : target + 1);
    return true;
}

void DetectLanguageView::refresh() {
    // Rebuilds only when the rows differ from the state, so a state that already matches leaves
    // the list and its selection alone.
    if (shownLanguages(list_) != state_.detectLanguages()) rebuild();
}

void DetectLanguageView::rebuild() {
    // The current row is kept by index across the rebuild.
    const int current = list_->currentRow();
    list_->clear();
    for (DetectLanguage language : state_.detectLanguages()) {
        auto* item = new QListWidgetItem(rawValue(language));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        item->setData(languageRole, int(language));
        // Rows are marked only once installedModels_ is set. Until then no row is marked.
        if (installedModels_ && !installedModels_->contains(tesseractLanguage(language))) {
            const QString missing = tr("(not installed)");
            const QString hint =
                tr("Its recognition model is not installed. On Debian: %1").arg(installCommand(language));
            // The item text carries the suffix as well. The delegate draws the name and the suffix
            // from the roles.
            item->setText(rawValue(language) + QLatin1Char(' ') + missing);
            item->setData(missingRole, missing);
            item->setToolTip(hint);
            item->setData(Qt::AccessibleDescriptionRole, hint);
        }
        list_->addItem(item);
    }
    if (current >= 0 && current < list_->count()) list_->setCurrentRow(current);
    // With no language there is nothing to list or reorder: the notice stands alone.
    list_->setVisible(list_->count() > 0);
    editButton_->setEnabled(list_->count() > 0);
}

void DetectLanguageView::setInstalledModels(const QStringList& models) {
    installedModels_ = models;
    // The rebuild adds the marks to rows already shown.
    rebuild();
}

}  // namespace lumaveil
