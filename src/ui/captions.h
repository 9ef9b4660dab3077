#pragma once

#include <QString>

namespace tolvi {

// Captions of the program's message boxes.
inline const QString kProductName = QStringLiteral("カルナリオ");
inline const QString kErrorCaption = QStringLiteral("エラー");
inline const QString kDeleteCaption = QStringLiteral("削除");

} // namespace tolvi
