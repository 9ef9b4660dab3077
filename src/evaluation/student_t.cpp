/*
 * Computes Student's t distribution and its quantile from the regularized incomplete beta
 * function. The quantile searches the distribution by bisection, which in turn evaluates the beta
 * function through a continued fraction.
 */
#include "student_t.h"

#include <cmath>
#include <stdexcept>

namespace tolvi::evaluation {

namespace {

// The continued fraction of the incomplete beta function, evaluated by the modified Lentz
// method; it converges quickly for x < (a + 1) / (a + b + 2).
double betaFraction(double x, double a, double b) {
    constexpr double tiny = 1e-300;
    constexpr double epsilon = 1e-15;
    // Replaces a vanishing denominator, which the next step would divide by.
    const auto guarded = [](double value) {
        return std::abs(value) < tiny ? tiny : value;
    };
    double c = 1.0;
    double d = 1.0 / guarded(1.0 - (a + b) * x / (a + 1.0));
    double result = d;
    for (int m = 1; m <= 1000; ++m) {
        const double even = m * (b - m) * x / ((a + 2.0 * m - 1.0) * (a + 2.0 * m));
        d = 1.0 / guarded(1.0 + even * d);
        c = guarded(1.0 + even / c);
        result *= d * c;
        const double odd = -(a + m) * (a + b + m) * x / ((a + 2.0 * m) * (a + 2.0 * m + 1.0));
        d = 1.0 / guarded(1.0 + odd * d);
        c = guarded(1.0 + odd / c);
        const double step = d * c;
        result *= step;
        if (std::abs(step - 1.0) < epsilon)
            return result;
    }
    return result;
}

} // namespace

double incompleteBeta(double x, double a, double b) {
    // Written as negated comparisons so that a NaN is rejected too.
    if (!(a > 0.0) || !(b > 0.0) || !(x >= 0.0) || !(x <= 1.0))
        throw std::domain_error("incompleteBeta: argument outside its domain");
    if (x == 0.0 || x == 1.0)
        return x;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    // Outside the range of quick convergence the symmetry I_x(a, b) = 1 - I_(1-x)(b, a) swaps the
    // arguments back into it.
    if (x < (a + 1.0) / (a + b + 2.0))
        return front * betaFraction(x, a, b) / a;
    return 1.0 - front * betaFraction(1.0 - x, b, a) / b;
}

double studentTDistribution(double t, double degreesOfFreedom) {
    // The square loses the sign of t, so this is the area of one tail, and the sign picks the side
    // below. At t = 0 it is 0.5.
    const double tail = 0.5 * incompleteBeta(degreesOfFreedom / (degreesOfFreedom + t * t),
                                             degreesOfFreedom / 2.0, 0.5);
    return t >= 0.0 ? 1.0 - tail : tail;
}

double studentTQuantile(double p, double degreesOfFreedom) {
    if (!(p > 0.0 && p < 1.0) || !(degreesOfFreedom > 0.0))
        throw std::domain_error("studentTQuantile: argument outside its domain");
    // Mirrors the lower half, so the search only meets quantiles from 0 upwards.
    if (p < 0.5)
        return -studentTQuantile(1.0 - p, degreesOfFreedom);
    // The distribution function rises with t: bisection between bounds that hold the
    // quantile, widened until they do.
    double low = 0.0;
    double high = 1.0;
    // For p = 0.975 and 10 degrees of freedom, high goes from 1 to 2 to 4, which encloses 2.228.
    while (studentTDistribution(high, degreesOfFreedom) < p)
        high *= 2.0;
    // The tolerance is relative to high, so at p = 0.5, where low stays 0, only the step limit
    // ends the loop.
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = (low + high) / 2.0;
        (studentTDistribution(middle, degreesOfFreedom) < p ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

} // namespace tolvi::evaluation
