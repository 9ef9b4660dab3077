#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace tolvi {

struct DatedCopy {
    QString path;
    QDateTime time;
};

// The copies the keeping rule lets go. It keeps the newest copy, the newest copy of each of
// the last 7 days that have one, of each of the last 4 weeks (Monday to Sunday) that have
// one and of each of the last 12 months that have one. Days, weeks and months without a
// copy are not counted, so a program left unused for a while keeps its older copies.
std::vector<QString> copiesLetGo(const std::vector<DatedCopy>& copies);

} // namespace tolvi
