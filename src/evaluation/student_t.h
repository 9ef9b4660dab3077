#pragma once

namespace tolvi::evaluation {

// The regularized incomplete beta function I_x(a, b) for a, b > 0 and 0 <= x <= 1.
double incompleteBeta(double x, double a, double b);

// The distribution function of Student's t with `degreesOfFreedom` (> 0, not necessarily a
// whole number) at t.
double studentTDistribution(double t, double degreesOfFreedom);

// The p-quantile of Student's t (0 < p < 1), to about 1e-10.
double studentTQuantile(double p, double degreesOfFreedom);

} // namespace tolvi::evaluation
