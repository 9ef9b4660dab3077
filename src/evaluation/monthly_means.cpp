/*
 * Sorts readings into twelve calendar months, morning and evening apart, and reduces each to its
 * figures with the same seriesFigures as the evaluation.
 */
#include "monthly_means.h"

namespace tolvi::evaluation {

namespace {

QDate firstOfMonth(const QDate& day) {
    return {day.year(), day.month(), 1};
}

} // namespace

Period longViewSpan(const QDate& through) {
    // Counting from the first of the month avoids addMonths shortening a day such as the 31st.
    const QDate last = firstOfMonth(through);
    return {last.addMonths(1 - kLongViewMonths), last.addMonths(1).addDays(-1)};
}

std::vector<MonthlyMeans> monthlyMeans(const std::vector<Measurement>& readings,
                                       const QDate& through) {
    const QDate first = longViewSpan(through).first;
    std::vector<std::vector<Measurement>> mornings(kLongViewMonths);
    std::vector<std::vector<Measurement>> evenings(kLongViewMonths);
    for (const Measurement& reading : readings) {
        if (reading.date < first || reading.date > through || !countsAsReading(reading))
            continue;
        // Runs from 0 to 11 because of the date check above. If the span starts in April, a
        // reading of the next January gets 12 + 1 - 4 = 9.
        const int index =
            (reading.date.year() - first.year()) * 12 + reading.date.month() - first.month();
        (reading.timeOfDay == TimeOfDay::Morning ? mornings : evenings)[std::size_t(index)]
            .push_back(reading);
    }
    std::vector<MonthlyMeans> months;
    for (int i = 0; i < kLongViewMonths; ++i)
        months.push_back({first.addMonths(i), seriesFigures(mornings[std::size_t(i)]),
                          seriesFigures(evenings[std::size_t(i)])});
    return months;
}

} // namespace tolvi::evaluation
