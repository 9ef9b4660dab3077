/*
 * Stores and recalls an import layout through IniFile, with both directions building the key in
 * keyOf so they meet on one entry.
 */
#include "foreign_settings.h"

#include "ini_file.h"

namespace tolvi {
namespace {

const QString kSection = QStringLiteral("Import");

QString keyOf(const QString& headerKey) {
    return QStringLiteral("Layout") + headerKey;
}

} // namespace

std::optional<QString> readImportLayout(const QString& settingsPath, const QString& headerKey) {
    const QString value = IniFile(settingsPath).readString(kSection, keyOf(headerKey), QString());
    // A missing key and an empty value both count as nothing remembered.
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

void writeImportLayout(const QString& settingsPath, const QString& headerKey,
                       const QString& layout) {
    IniFile file(settingsPath);
    // An unchanged layout skips the save, which replaces the whole file and throws if it is
    // write-protected.
    if (file.readString(kSection, keyOf(headerKey), QString()) != layout)
        file.writeString(kSection, keyOf(headerKey), layout);
}

} // namespace tolvi
