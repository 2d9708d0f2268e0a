/*
 * Shows an image analysis as one column: a scroller of code rows above a read-only transcript,
 * sharing the height two parts to three. setAnalysis replaces the transcript and rebuilds the rows
 * from the analysis's codes. It shows the scroller only when at least one row exists. Each row's
 * copy button puts that row's content on the clipboard and emits copied.
 */
#include "LiveTextPanel.h"

#include "components/Color.h"
#include "components/TextStyle.h"
#include "editor/AssetColors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumaveil {

LiveTextPanel::LiveTextPanel(QWidget* parent)
    : QWidget(parent),
      scroller_(new QScrollArea(this)),
      codes_(new QWidget),
      codeList_(new QVBoxLayout(codes_)),
      transcript_(new QPlainTextEdit(this)) {
    applyColors();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    codeList_->setContentsMargins(8, 6, 8, 6);
    codeList_->setSpacing(6);
    // The trailing stretch keeps rows packed at the top; addRow inserts each new row just before
    // it.
    codeList_->addStretch();
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(codes_);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->viewport()->setBackgroundRole(QPalette::Window);
    // Hidden until an analysis brings at least one code, so an empty list takes no room from the
    // transcript.
    scroller_->hide();
    column->addWidget(scroller_, 2);

    transcript_->setReadOnly(true);
    transcript_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(transcript_, 3);
}

// The panel lies over the picture as a card of the popup colour, which is dark in either appearance, so
// its text takes the dark appearance's label colours whatever the window's palette says.
void LiveTextPanel::applyColors() {
    setAutoFillBackground(true);
    const QColor card = AssetColors::popupBackground().toQColor();
    const QColor text = quaystone::Color::label().toQColor(quaystone::ColorScheme::dark);
    QPalette palette = this->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) palette.setColor(role, card);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, text);
    setPalette(palette);
}

// Colours a row's kind caption with the dark scheme's secondary label colour, dimmer than the
// content beneath it.
QColor LiveTextPanel::kindColor() {
    return quaystone::Color::secondaryLabel().toQColor(quaystone::ColorScheme::dark);
}

QString LiveTextPanel::toPlainText() const { return transcript_->toPlainText(); }

void LiveTextPanel::setAnalysis(const platform::ImageAnalysis& analysis) {
    transcript_->setPlainText(analysis.transcript);
    // Old rows go before new ones are added, so rows_ holds exactly this analysis's codes, in
    // their order.
    clearRows();
    for (const platform::MachineReadableCode& code : analysis.codes) addRow(code);
    scroller_->setVisible(!rows_.empty());
}

void LiveTextPanel::addRow(const platform::MachineReadableCode& code) {
    auto* row = new QWidget(codes_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);

    // A code that has a link gets its kind name followed by a Link suffix.
    auto* kind = new QLabel(code.link().isEmpty() ? code.kindName() : code.kindName() + tr(" · Link"), row);
    kind->setFont(quaystone::font(quaystone::TextStyle::caption));
    kind->setTextFormat(Qt::PlainText);
    QPalette dimmed = kind->palette();
    dimmed.setColor(QPalette::WindowText, kindColor());
    kind->setPalette(dimmed);

    // Plain text and no link activation: what a code says is shown, never followed or rendered.
    auto* content = new QLabel(code.content, row);
    content->setTextFormat(Qt::PlainText);
    content->setWordWrap(true);
    content->setOpenExternalLinks(false);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* copy = new QPushButton(tr("Copy"), row);
    // Captured by value, so the button copies this string even after the analysis passed in is
    // gone.
    const QString text = code.content;
    connect(copy, &QPushButton::clicked, this, [this, text] {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
        emit copied(text);
    });

    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    labels->addWidget(kind);
    labels->addWidget(content);
    line->addLayout(labels, 1);
    line->addWidget(copy, 0, Qt::AlignVCenter);
    codeList_->insertWidget(codeList_->count() - 1, row);  // above the closing stretch
    row->show();  // now, not on the layout's next turn
    // The row widget itself is not stored; clearRows reaches it as the copy button's parent.
    rows_.push_back({kind, content, copy});
}

void LiveTextPanel::clearRows() {
    // Deleting each row widget also destroys its labels and button, which are its children, and
    // takes it out of codeList_. rows_ is emptied right after, before anything reads its pointers
    // again.
    for (const CodeRow& row : rows_) delete row.copy->parentWidget();
    rows_.clear();
}

}  // namespace lumaveil
