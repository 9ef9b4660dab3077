#pragma once

#include <QStringView>

namespace tolvi {

// How a text stands in code page 932 (Shift_JIS as Windows has it, "windows-31j").
struct Cp932Measure {
    qsizetype bytes = 0;           // a double-byte character counts two
    qsizetype unrepresentable = 0; // characters code page 932 cannot hold (counted two bytes)
};

Cp932Measure measureCp932(QStringView text);
qsizetype cp932ByteCount(QStringView text);
bool fitsCp932(QStringView text);

} // namespace tolvi
