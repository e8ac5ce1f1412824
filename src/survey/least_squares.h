// Least squares for a surveyed section of a dish: Levenberg-Marquardt steps
// on a numerical Jacobian (central differences of the caller's residuals),
// the parameters' covariance from the residuals' scatter, and the test of
// one more shape against the residuals. Plain numbers in and out; the
// residuals and the parameters are in whatever units the caller uses.
#pragma once

#include <functional>
#include <optional>
#include <vector>

using Matrix = std::vector<std::vector<double>>;

// The residuals at the parameters `p`, into `r` (always the same count);
// false where the model has no value there (a line that misses the surface).
using ResidualFunction = std::function<bool(const std::vector<double>& p, std::vector<double>& r)>;

struct LeastSquaresFit {
    std::vector<double> p;
    std::vector<double> r;  // the residuals at p
    Matrix jacobian;        // d r_i / d p_j at p
    Matrix covariance;      // s^2 (J^T J)^-1, s^2 the sum of squares over the degrees of freedom
    double sum_squares = 0;
    int degrees_of_freedom = 0;  // residuals less parameters
};

// The inverse of a small symmetric positive matrix, its columns scaled to
// a unit diagonal first (the focal length and the clearance of an offset
// dish make a nearly singular pair); none when it is singular.
std::optional<Matrix> inverse(const Matrix& a);

// From `start`, with `steps` the differencing step of each parameter;
// none when the residuals cannot be had at the start, when there are no
// more residuals than parameters, or when the fit is singular.
std::optional<LeastSquaresFit> least_squares(const ResidualFunction& f, const std::vector<double>& start,
                                             const std::vector<double>& steps);

// The variance of g(p) from the fit's covariance, by its numerical gradient
// with the same steps.
double variance_of(const std::function<double(const std::vector<double>&)>& g, const LeastSquaresFit& fit,
                   const std::vector<double>& steps);

// The covariance that readings of RMS `sigma` would leave, were their
// residuals those of `f` at `p`: what a planned set of readings gives.
std::optional<Matrix> design_covariance(const ResidualFunction& f, const std::vector<double>& p,
                                        const std::vector<double>& steps, double sigma);

// How far one more shape `q` (a value for each residual) stands out of the
// residuals once what the fitted parameters can already absorb of it is
// taken out: its coefficient over that coefficient's standard deviation,
// and the RMS of the part of the residuals it explains. None with fewer
// than three degrees of freedom left beside it (its uncertainty would
// mean little), or when the parameters absorb the shape.
struct ShapeTest {
    double t = 0;
    double rms = 0;
};
std::optional<ShapeTest> shape_test(const LeastSquaresFit& fit, const std::vector<double>& q);
