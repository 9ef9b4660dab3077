#pragma once

#include "home_bp_evaluation.h"
#include "store/measurement.h"

#include <QDate>
#include <vector>

namespace tolvi::evaluation {

inline constexpr int kLongViewMonths = 12;

// One calendar month's mornings and evenings.
struct MonthlyMeans {
    // The month's first day.
    QDate month;
    SeriesFigures morning;
    SeriesFigures evening;
};

// The kLongViewMonths calendar months up to the month of `through`, oldest first, each with
// the figures of its readings up to `through` (readings dated later take no part). A month
// without readings is listed with none.
std::vector<MonthlyMeans> monthlyMeans(const std::vector<Measurement>& readings,
                                       const QDate& through);

// The days the months cover: the first month's first day to the last month's last day.
Period longViewSpan(const QDate& through);

} // namespace tolvi::evaluation
