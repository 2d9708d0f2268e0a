#pragma once

#include "platform/ImageAnalysisInteraction.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace lumaveil {

// The scan tool's live-text panel: the image's codes, one row each with its kind, its content and a
// copy button, above the recognised text, selectable and copyable. Contents are shown as plain text;
// a link is shown like any other content and opened by nothing here.
class LiveTextPanel : public QWidget {
    Q_OBJECT
public:
    struct CodeRow {
        QLabel* kind;
        QLabel* content;
        QPushButton* copy;
    };

    explicit LiveTextPanel(QWidget* parent = nullptr);

    void setAnalysis(const platform::ImageAnalysis& analysis);

    QPlainTextEdit* transcriptView() const { return transcript_; }
    QString toPlainText() const;
    // One row per code, in the order they were found.
    const std::vector<CodeRow>& codeRows() const { return rows_; }

signals:
    // A code's content went to the clipboard.
    void copied(const QString& content);

private:
    void applyColors();
    static QColor kindColor();
    void addRow(const platform::MachineReadableCode& code);
    void clearRows();

    QScrollArea* scroller_;
    QWidget* codes_;
    QVBoxLayout* codeList_;
    QPlainTextEdit* transcript_;
    std::vector<CodeRow> rows_;
};

}  // namespace lumaveil
