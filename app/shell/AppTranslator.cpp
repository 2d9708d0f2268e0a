/*
 * A QTranslator that answers from two tables filled from one JSON object: texts for any context
 * and texts for each class context. The constructor registers the resources and loads the bundled
 * file. installAppTranslator puts one instance, owned by the application object, into Qt's lookup
 * chain and keeps track of it through a guarded pointer.
 */
#include "AppTranslator.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

// The resources live in a static library, so the linker needs a reference to keep them.
static void initTranslationResources() {
    Q_INIT_RESOURCE(i18n);
}

namespace lumaveil {
namespace {

// A QPointer, so once the translator is deleted this reads null and installAppTranslator may
// install a new one.
QPointer<AppTranslator>& installedTranslator() {
    static QPointer<AppTranslator> translator;
    return translator;
}

QHash<QString, QString> texts(const QJsonObject& object) {
    QHash<QString, QString> map;
    // Non-string members and empty strings are skipped, so an empty translation leaves Qt showing
    // the source text.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString() && !it.value().toString().isEmpty())
            map.insert(it.key(), it.value().toString());
    return map;
}

}  // namespace

AppTranslator::AppTranslator(QObject* parent) : QTranslator(parent) {
    // The static initialiser runs once per process, however many translators are made.
    static const bool resources = [] {
        initTranslationResources();
        return true;
    }();
    (void)resources;
    if (!loadJson(QString::fromLatin1(defaultResource)))
        platform::consoleLine(QStringLiteral("DEBUG: The app's translations could not be read"));
}

bool AppTranslator::loadJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Clearing here keeps the rule that a failed load leaves nothing loaded.
        anyContext_.clear();
        byContext_.clear();
        return false;
    }
    return loadJsonData(file.readAll());
}

bool AppTranslator::loadJsonData(const QByteArray& json) {
    // Cleared before parsing, so a parse error also ends with both tables empty.
    anyContext_.clear();
    byContext_.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    const QJsonObject root = document.object();
    anyContext_ = texts(root);
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.value().isObject()) byContext_.insert(it.key(), texts(it.value().toObject()));
    return true;
}

QString AppTranslator::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!sourceText) return {};
    const QString source = QString::fromUtf8(sourceText);
    // A translation for the context wins; an empty or missing one falls through to the any-context
    // table, e.g. "OK" in a class without its own entry.
    if (context) {
        const auto scoped = byContext_.constFind(QString::fromUtf8(context));
        if (scoped != byContext_.constEnd()) {
            const QString text = scoped->value(source);
            if (!text.isEmpty()) return text;
        }
    }
    // An empty result tells Qt there is no translation.
    return anyContext_.value(source);
}

bool AppTranslator::isEmpty() const {
    return anyContext_.isEmpty() && byContext_.isEmpty();
}

AppTranslator* AppTranslator::installed() {
    return installedTranslator().data();
}

void installAppTranslator() {
    auto* app = QCoreApplication::instance();
    // Without an application object there is nothing to own the translator.
    if (!app || installedTranslator()) return;
    auto* translator = new AppTranslator(app);
    // If installing fails, the translator is deleted so the application keeps no idle child.
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return;
    }
    installedTranslator() = translator;
}

}  // namespace lumaveil
