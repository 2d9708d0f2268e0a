#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTranslator>

namespace lumaveil {

// The app's translations, kept as JSON in the app's resources: an object whose members map a source text
// to its translation in any context. A member whose value is an object is a context of its own (its name
// as tr() reports it, e.g. "lumaveil::LiveTextNotSupportedPopup") mapping texts of that class only, so a
// common word such as "OK" can change in one place without changing everywhere. Empty translations count
// as none.
class AppTranslator : public QTranslator {
    Q_OBJECT
public:
    static constexpr const char* defaultResource = ":/i18n/en.json";

    // Loads the app's own translations.
    explicit AppTranslator(QObject* parent = nullptr);

    // Replaces what was loaded. False, with nothing loaded, for a file that is missing or not a JSON object.
    bool loadJson(const QString& path);
    bool loadJsonData(const QByteArray& json);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    // The one installed by installAppTranslator; deleting it uninstalls it.
    static AppTranslator* installed();

private:
    QHash<QString, QString> anyContext_;
    QHash<QString, QHash<QString, QString>> byContext_;
};

// Installs the app's translator once; later calls do nothing while it stays installed.
void installAppTranslator();

}  // namespace lumaveil
