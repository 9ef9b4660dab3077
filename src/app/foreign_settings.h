#pragma once

#include <QString>
#include <optional>

namespace tolvi {

// The column layout last used for a file of another program, per header line (section
// [Import], under a key made of the header's digest only). nullopt when none is
// remembered. Reading and writing fail as the other settings do.
std::optional<QString> readImportLayout(const QString& settingsPath, const QString& headerKey);
void writeImportLayout(const QString& settingsPath, const QString& headerKey,
                       const QString& layout);

} // namespace tolvi
