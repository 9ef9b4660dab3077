#pragma once

#include <QLocale>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QTranslator;

namespace tolvi {

// The languages the program speaks. Japanese is its own: the texts in the code are Japanese,
// and every other language comes from a translation built into the program.
enum class Language { Japanese, English };

// The language of a --lang value ("ja", "en"); nothing for a language the program lacks.
std::optional<Language> languageNamed(const QString& name);

// The first of the locale's user-interface languages (from LANGUAGE, then LC_ALL, LC_MESSAGES
// and LANG on Linux) that the program speaks; Japanese when it speaks none of them.
Language languageFor(const QLocale& locale);

// The program's translation and Qt's own (its dialogs and buttons) for a language, installed
// in the application for as long as the object lives; the default locale follows the
// language too, so that calendars name their months in it. Throws std::runtime_error when a
// translation built into the program is missing.
class ProgramTranslations final {
public:
    explicit ProgramTranslations(Language language);
    ~ProgramTranslations();
    ProgramTranslations(const ProgramTranslations&) = delete;
    ProgramTranslations& operator=(const ProgramTranslations&) = delete;

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QLocale previousLocale_;
};

} // namespace tolvi
