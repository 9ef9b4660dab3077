/*
 * Picks the program's language from a name or a locale, then switches the application to it. A
 * ProgramTranslations object installs translators and replaces the default locale on construction,
 * and its destructor undoes both. It needs an existing QCoreApplication, because Qt installs
 * translators into that.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <stdexcept>

namespace tolvi {
namespace {

QLocale::Language localeLanguage(Language language) {
    return language == Language::English ? QLocale::English : QLocale::Japanese;
}

// The locale a language brings: the system's own when it is in that language, so that an
// English user in Britain keeps British conventions.
QLocale localeFor(Language language) {
    // With English chosen, a British system keeps its own locale, while a German one gets
    // QLocale(English) with Qt's default territory.
    const QLocale system = QLocale::system();
    if (system.language() == localeLanguage(language))
        return system;
    return QLocale(localeLanguage(language));
}

} // namespace

std::optional<Language> languageNamed(const QString& name) {
    // Only the exact lower-case codes match, so "EN" or "en_US" gives nothing.
    if (name == u"ja")
        return Language::Japanese;
    if (name == u"en")
        return Language::English;
    return std::nullopt;
}

Language languageFor(const QLocale& locale) {
    // The order of preference decides: for French, then English, the French entry matches neither
    // case and English is returned.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::Japanese)
            return Language::Japanese;
        if (language == QLocale::English)
            return Language::English;
    }
    return Language::Japanese;
}

ProgramTranslations::ProgramTranslations(Language language)
    : previousLocale_(QLocale()) {
    // Qt keeps only the bare pointer, so translators_ must own each translator for as long as it
    // is installed.
    const auto install = [this](std::unique_ptr<QTranslator> translator) {
        QCoreApplication::installTranslator(translator.get());
        translators_.push_back(std::move(translator));
    };
    if (language == Language::English) {
        auto program = std::make_unique<QTranslator>();
        // A throw here leaves nothing to undo, which matters because the destructor does not run
        // when the constructor fails.
        if (!program->load(QStringLiteral(":/i18n/tolvi_en.qm")))
            throw std::runtime_error("The program's English translation (tolvi_en.qm) is "
                                     "missing from the program.");
        install(std::move(program));
    }
    // Qt's own texts are optional: without its translation, Qt's dialogs speak English.
    auto qt = std::make_unique<QTranslator>();
    const QString qtName =
        language == Language::English ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_ja");
    if (qt->load(qtName, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        install(std::move(qt));
    QLocale::setDefault(localeFor(language));
}

ProgramTranslations::~ProgramTranslations() {
    QLocale::setDefault(previousLocale_);
    for (const auto& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
}

} // namespace tolvi
