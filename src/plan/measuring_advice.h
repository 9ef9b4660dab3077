#pragma once

#include <QString>

namespace tolvi {

// How to measure at home, as the Japanese guideline advises, shown with the plan.
QString morningAdvice();
QString eveningAdvice();
QString adviceForBoth();
// Where the advice comes from.
QString adviceSource();

} // namespace tolvi
