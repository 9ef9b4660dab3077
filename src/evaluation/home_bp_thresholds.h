#pragma once

#include <array>
#include <limits>

namespace tolvi::evaluation {

// Home blood-pressure categories in rising order of severity.
enum class Category { Normal, HighNormal, Elevated, Grade1, Grade2, Grade3 };

// A pair of values in mmHg.
struct Pressure {
    int systolic;
    int diastolic;
};

// Lower bound of a category for a mean of home readings: the systolic and the diastolic mean
// each reach the highest category whose bound they are at or above, and the higher of the two
// categories wins.
struct CategoryBound {
    Category category;
    Pressure from;
};

// A diastolic mean never places a reading in this category on its own.
inline constexpr int kNoBound = std::numeric_limits<int>::max();

// All thresholds of the evaluation live here.
// Japanese method: Japanese Society of Hypertension, Guidelines for the Management of
// Hypertension 2019 (JSH2019), table "成人における血圧値の分類" (p.18), home blood pressure
// column, kept unchanged in JSH2025; JSH2025 sets the home target below 125/75 for all
// adults. Means over fewer than kMinimumDays days are not classified (JSH2019, home blood
// pressure measurement: the mean of at least five days).
// European method: 2023 ESH Guidelines for the management of arterial hypertension and the
// 2021 ESH practice guidelines for office and out-of-office measurement: seven days, the
// first dropped, at least twelve readings averaged, hypertension at 135/85 or above.
// Morning hypertension (JSH2019, home blood pressure): a morning mean at or above the home
// threshold, whatever the evening mean; the morning-only type when the evening mean is below
// it. A morning-evening difference of the systolic means (ME difference) of 20 mmHg or more
// is the marker of risk the Japanese morning-hypertension studies (Kario et al., J-HOP)
// name; it is only shown, never part of a category.
inline constexpr std::array<CategoryBound, 6> kCategoryBounds{{
    {Category::Normal, {0, 0}},
    {Category::HighNormal, {115, kNoBound}}, // only while the diastolic mean is below 75
    {Category::Elevated, {125, 75}},
    {Category::Grade1, {135, 85}},
    {Category::Grade2, {145, 90}},
    {Category::Grade3, {160, 100}},
}};
inline constexpr Pressure kHomeHypertension{135, 85};
inline constexpr Pressure kTarget{125, 75};
inline constexpr int kLargeMorningEveningDifference = 20;
inline constexpr int kMinimumDays = 5;
inline constexpr int kEuropeanDays = 7;
inline constexpr int kEuropeanMinimumReadings = 12;
inline constexpr Pressure kEuropeanHypertension{135, 85};

// The values a reading can really have; one outside them (a slip of the keyboard such as
// 9999 or -5) would drive every mean it joins. A 0 stays what it always is: not measured.
struct PlausibleRange {
    int low;
    int high;

    constexpr bool holds(int value) const { return value >= low && value <= high; }
};
inline constexpr PlausibleRange kPlausibleSystolic{40, 300};
inline constexpr PlausibleRange kPlausibleDiastolic{20, 200};
inline constexpr PlausibleRange kPlausiblePulse{20, 250};

// How far back the default period looks for days with readings, and how many it takes.
inline constexpr int kDefaultLookBackDays = 28;
inline constexpr int kDefaultPeriodDays = 7;

} // namespace tolvi::evaluation
