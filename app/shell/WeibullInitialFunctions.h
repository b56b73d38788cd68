#pragma once
// The two functions whose roots the initial-data command finds by
// bisection in the first argument: they match a Weibull distribution to a
// prior mean-to-standard-deviation ratio, or to a median and a standard
// deviation.  Both take ln Gamma from the six-term Lanczos series.

// ln Gamma(x) for x > 0 by the six-term Lanczos series.
double LanczosLogGamma(double x);

// (Gamma(1 + 2/x) / Gamma(1 + 1/x)^2 - 1) * r^2 - 1: with x a Weibull
// shape, zero where the mean-to-standard-deviation ratio is r.
double WeibullCVFunction(double x, double r);

// 1/2 ln(Gamma(1 + 2x) - Gamma(1 + x)^2) + 0.366512921 x + ln m: with x
// the reciprocal of the shape and m the median, the logarithm of the
// standard deviation (the constant is -ln(ln 2)).
double WeibullLogSDFunction(double x, double m);
