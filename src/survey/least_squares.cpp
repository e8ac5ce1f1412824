/*
 * Fits parameters by damped steps and turns the result into uncertainties. Each solve goes the
 * same way: jacobian_at differences the residuals, normal_equations reduces them to J^T J and J^T
 * r, and inverse solves the small system. least_squares leaves its Jacobian, residuals and
 * covariance in the fit, and variance_of and shape_test work from those, so they need a fit that
 * succeeded. The steps must be nonzero and in the order of the parameters throughout.
 */
#include "survey/least_squares.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

double squares(const std::vector<double>& r)
{
    double s = 0;
    for (double v : r)
        s += v * v;
    return s;
}

// Both sides of each parameter must have a value in the model, so a point within one step of the
// model's edge fails even though f succeeds at the point itself. `n` must be the count of
// residuals f gives.
bool jacobian_at(const ResidualFunction& f, const std::vector<double>& p, const std::vector<double>& steps,
                 std::size_t n, Matrix& j)
{
    j.assign(n, std::vector<double>(p.size(), 0));
    std::vector<double> up, down;
    for (std::size_t k = 0; k < p.size(); ++k) {
        std::vector<double> a = p, b = p;
        a[k] += steps[k];
        b[k] -= steps[k];
        if (!f(a, up) || !f(b, down))
            return false;
        for (std::size_t i = 0; i < n; ++i)
            j[i][k] = (up[i] - down[i]) / (2 * steps[k]);
    }
    return true;
}

// J^T J and J^T r.
void normal_equations(const Matrix& j, const std::vector<double>& r, Matrix& a, std::vector<double>& g)
{
    std::size_t m = j.empty() ? 0 : j[0].size();
    a.assign(m, std::vector<double>(m, 0));
    g.assign(m, 0);
    for (std::size_t i = 0; i < j.size(); ++i)
        for (std::size_t k = 0; k < m; ++k) {
            g[k] += j[i][k] * r[i];
            for (std::size_t l = 0; l < m; ++l)
                a[k][l] += j[i][k] * j[i][l];
        }
}

}  // namespace

std::optional<Matrix> inverse(const Matrix& given)
{
    std::size_t m = given.size();
    std::vector<double> scale(m);
    for (std::size_t k = 0; k < m; ++k) {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values, before the square root.
        if (!(given[k][k] > 0) || !std::isfinite(given[k][k]))
            return std::nullopt;
        // With 4 and 100 on the diagonal the scales are 0.5 and 0.1, and an off-diagonal 10
        // becomes 0.5.
        scale[k] = 1 / std::sqrt(given[k][k]);
    }
    Matrix a(m, std::vector<double>(2 * m, 0));
    for (std::size_t k = 0; k < m; ++k) {
        for (std::size_t l = 0; l < m; ++l)
            a[k][l] = given[k][l] * scale[k] * scale[l];
        // The right half starts as the identity; the row operations that reduce the left half to
        // the identity turn it into the inverse.
        a[k][m + k] = 1;
    }
    // Gauss-Jordan with partial pivoting on the scaled matrix.
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < m; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        // The unit diagonal makes this absolute limit independent of the parameters' units.
        if (!(std::fabs(a[pivot][col]) > 1e-13))
            return std::nullopt;
        std::swap(a[col], a[pivot]);
        double d = a[col][col];
        for (double& v : a[col])
            v /= d;
        for (std::size_t row = 0; row < m; ++row) {
            if (row == col)
                continue;
            // Copied first, because the loop below overwrites a[row][col] itself.
            double factor = a[row][col];
            if (factor != 0)
                for (std::size_t l = 0; l < 2 * m; ++l)
                    a[row][l] -= factor * a[col][l];
        }
    }
    Matrix inv(m, std::vector<double>(m));
    for (std::size_t k = 0; k < m; ++k)
        for (std::size_t l = 0; l < m; ++l)
            inv[k][l] = a[k][m + l] * scale[k] * scale[l];
    return inv;
}

std::optional<LeastSquaresFit> least_squares(const ResidualFunction& f, const std::vector<double>& start,
                                             const std::vector<double>& steps)
{
    LeastSquaresFit fit;
    fit.p = start;
    // More residuals than parameters keeps the degrees of freedom at 1 or above for the division
    // at the end.
    if (!f(fit.p, fit.r) || fit.r.size() <= start.size())
        return std::nullopt;
    const std::size_t n = fit.r.size(), m = start.size();
    fit.sum_squares = squares(fit.r);
    double damping = 1e-3;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if (!jacobian_at(f, fit.p, steps, n, fit.jacobian))
            return std::nullopt;
        Matrix a;
        std::vector<double> g;
        normal_equations(fit.jacobian, fit.r, a, g);
        bool better = false;
        double before = fit.sum_squares;
        // Raises the damping tenfold until a trial is no worse than the present point; the value
        // carries over to the next iteration. At the limit the present point is kept and the
        // search ends.
        while (damping < 1e12) {
            Matrix damped = a;
            // Light damping leaves nearly the full Gauss-Newton step; heavy damping shortens it
            // towards a small move down the gradient, in proportion to each parameter's own scale.
            for (std::size_t k = 0; k < m; ++k)
                damped[k][k] *= 1 + damping;
            std::optional<Matrix> inv = inverse(damped);
            if (!inv)
                return std::nullopt;
            std::vector<double> trial = fit.p;
            for (std::size_t k = 0; k < m; ++k)
                for (std::size_t l = 0; l < m; ++l)
                    trial[k] -= (*inv)[k][l] * g[l];
            std::vector<double> r;
            // A trial outside the model, or one whose sum is NaN, counts as worse and only raises
            // the damping.
            if (f(trial, r) && squares(r) <= fit.sum_squares) {
                fit.p = trial;
                fit.r = r;
                fit.sum_squares = squares(r);
                // The floor keeps the damping above zero, from where multiplying by ten could not
                // raise it again.
                damping = std::fmax(damping / 10, 1e-12);
                better = true;
                break;
            }
            damping *= 10;
        }
        if (!better || before - fit.sum_squares <= 1e-14 * before + std::numeric_limits<double>::min())
            break;
    }
    // The loop's Jacobian may belong to the point before the last accepted step, and the
    // covariance needs it at the final one, this time without damping.
    if (!jacobian_at(f, fit.p, steps, n, fit.jacobian))
        return std::nullopt;
    Matrix a;
    std::vector<double> g;
    normal_equations(fit.jacobian, fit.r, a, g);
    std::optional<Matrix> inv = inverse(a);
    if (!inv)
        return std::nullopt;
    fit.degrees_of_freedom = static_cast<int>(n - m);
    double s2 = fit.sum_squares / fit.degrees_of_freedom;
    fit.covariance = *inv;
    for (auto& row : fit.covariance)
        for (double& v : row)
            v *= s2;
    return fit;
}

std::optional<Matrix> design_covariance(const ResidualFunction& f, const std::vector<double>& p,
                                        const std::vector<double>& steps, double sigma)
{
    std::vector<double> r;
    Matrix j, a;
    std::vector<double> g;
    // As many residuals as parameters are enough here, since the scatter is given by sigma and not
    // estimated from what is left over.
    if (!f(p, r) || r.size() < p.size() || !jacobian_at(f, p, steps, r.size(), j))
        return std::nullopt;
    normal_equations(j, r, a, g);
    std::optional<Matrix> inv = inverse(a);
    if (inv)
        for (auto& row : *inv)
            for (double& v : row)
                v *= sigma * sigma;
    return inv;
}

// The cross terms matter: with variances 4 and 9, covariance -6 and a gradient of (1, 1), the
// variance is 4 + 9 - 12 = 1. Rounding can leave a tiny negative result, so clamp before a square
// root.
double variance_of(const std::function<double(const std::vector<double>&)>& g, const LeastSquaresFit& fit,
                   const std::vector<double>& steps)
{
    std::size_t m = fit.p.size();
    std::vector<double> grad(m);
    for (std::size_t k = 0; k < m; ++k) {
        std::vector<double> a = fit.p, b = fit.p;
        a[k] += steps[k];
        b[k] -= steps[k];
        grad[k] = (g(a) - g(b)) / (2 * steps[k]);
    }
    double v = 0;
    for (std::size_t k = 0; k < m; ++k)
        for (std::size_t l = 0; l < m; ++l)
            v += grad[k] * fit.covariance[k][l] * grad[l];
    return v;
}

std::optional<ShapeTest> shape_test(const LeastSquaresFit& fit, const std::vector<double>& q)
{
    std::size_t n = fit.r.size(), m = fit.p.size();
    // With 4 parameters, 8 residuals are the fewest accepted: 8 - 4 - 1 leaves 3 degrees of
    // freedom.
    if (n < m + 4 || q.size() != n)
        return std::nullopt;
    // q less its projection on the Jacobian's columns.
    Matrix a;
    std::vector<double> g;
    normal_equations(fit.jacobian, q, a, g);
    std::optional<Matrix> inv = inverse(a);
    if (!inv)
        return std::nullopt;
    std::vector<double> coef(m, 0), rest = q;
    for (std::size_t k = 0; k < m; ++k)
        for (std::size_t l = 0; l < m; ++l)
            coef[k] += (*inv)[k][l] * g[l];
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < m; ++k)
            rest[i] -= fit.jacobian[i][k] * coef[k];
    double qq = squares(rest), qr = 0;
    for (std::size_t i = 0; i < n; ++i)
        qr += rest[i] * fit.r[i];
    // Compares what is left of q with q itself, so the size of the shape does not matter; a q of
    // zeros is refused too.
    if (!(qq > 1e-12 * squares(q)))
        return std::nullopt;
    double amplitude = qr / qq;
    // With qq = 4 and qr = 6 the amplitude is 1.5 and takes 9 off the sum of squares; from 12 that
    // leaves 3, and over 3 degrees of freedom s = 1 and t = 1.5 * 2 / 1 = 3.
    double left = fit.sum_squares - amplitude * amplitude * qq;
    double s = std::sqrt(std::fmax(left, 0) / static_cast<double>(n - m - 1));
    ShapeTest t;
    t.rms = std::fabs(amplitude) * std::sqrt(qq / static_cast<double>(n));
    t.t = s > 0 ? std::fabs(amplitude) * std::sqrt(qq) / s : std::numeric_limits<double>::infinity();
    return t;
}
