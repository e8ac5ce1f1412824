#include "survey/survey_fit.h"

#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// In the plane of symmetry: X along the parabola's axis towards the focus,
// Y across it towards the dish, the vertex at the origin; Z across that
// plane. The paraboloid is 4 f X = Y^2 + Z^2.
struct Point2 {
    double x = 0, y = 0;
};

// The straightedge's direction (cos tilt, sin tilt) and its normal
// towards the surface (-sin tilt, cos tilt), away from the focus.
struct Straightedge {
    Point2 zero;  // its zero over the bottom edge
    double ct = 0, st = 0;
    Point2 at(double s, double lift_more = 0) const
    {
        return Point2{zero.x + s * ct + lift_more * st, zero.y + s * st - lift_more * ct};
    }
};

// The distance from p (and `z` across) along the normal (-st, ct) to the
// paraboloid: the root of cos^2 d^2 + (2 Y cos + 4 f sin) d + (Y^2 + Z^2 - 4 f X)
// nearest the straightedge on the dish's side of it.
std::optional<double> depth_below(double f, Point2 p, double z, double ct, double st)
{
    double a = ct * ct;
    double b = 2 * p.y * ct + 4 * f * st;
    double k = p.y * p.y + z * z - 4 * f * p.x;
    double disc = b * b - 4 * a * k;
    if (!(disc >= 0))
        return std::nullopt;
    if (k == 0)
        return 0.0;
    double root = std::sqrt(disc);
    double den = k < 0 ? b + root : b + std::copysign(root, b);
    if (den == 0)
        return std::nullopt;
    double d = -2 * k / den;
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

Straightedge large_straightedge(const OffsetSection& s)
{
    Straightedge e;
    e.ct = std::cos(s.tilt);
    e.st = std::sin(s.tilt);
    Point2 bottom{s.clearance * s.clearance / (4 * s.focal), s.clearance};
    e.zero = Point2{bottom.x + s.lift * e.st, bottom.y - s.lift * e.ct};
    return e;
}

// The cosine between the straightedge's normal and the surface's at the
// surface point `d` below p.
double normal_cosine(double f, Point2 p, double z, double d, double ct, double st)
{
    double y = p.y + d * ct;
    return std::fabs(4 * f * st + 2 * y * ct) / std::sqrt(16 * f * f + 4 * y * y + 4 * z * z);
}

OffsetSection section_of(const std::vector<double>& p, bool cross)
{
    OffsetSection s;
    s.focal = p[0];
    s.clearance = p[1];
    s.tilt = p[2];
    s.lift = p[3];
    s.cross_lift = cross ? p[4] : 0;
    return s;
}

double distance(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The fit at a fixed tilt that starts the search: in the frame of the
// parabola's axis the readings lie on X = A Y^2 + B Y + C, linear in A, B
// and C. Gives the sum of squares in X and the section.
struct TiltTrial {
    double sum_squares = std::numeric_limits<double>::infinity();
    OffsetSection section;
};

// The least-squares quadratic y = a x^2 + b x + c through the points, from
// its normal equations by Gauss-Jordan elimination with partial pivoting;
// none when the points do not fix it (too few distinct x).
struct Quadratic {
    double a = 0, b = 0, c = 0;
};

std::optional<Quadratic> quadratic_fit(const std::vector<Point2>& points)
{
    double m[3][4] = {};
    for (Point2 p : points) {
        double row[3] = {p.x * p.x, p.x, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m[i][j] += row[i] * row[j];
            m[i][3] += row[i] * p.y;
        }
    }
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        if (!(std::fabs(m[pivot][col]) > 1e-300))
            return std::nullopt;
        for (int j = 0; j < 4; ++j)
            std::swap(m[col][j], m[pivot][j]);
        for (int row = 0; row < 3; ++row) {
            if (row == col)
                continue;
            double factor = m[row][col] / m[col][col];
            for (int j = 0; j < 4; ++j)
                m[row][j] -= factor * m[col][j];
        }
    }
    return Quadratic{m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

TiltTrial tilt_trial(const std::vector<Reading>& along, double tilt, double scale)
{
    TiltTrial t;
    double ct = std::cos(tilt), st = std::sin(tilt);
    std::vector<Point2> pts;
    std::vector<Point2> uv;
    for (const Reading& r : along) {
        Point2 q{r.position * ct - r.depth * st, r.position * st + r.depth * ct};
        pts.push_back(q);
        uv.push_back(Point2{q.y / scale, q.x});
    }
    std::optional<Quadratic> k = quadratic_fit(uv);
    if (!k)
        return t;
    double A = k->a / (scale * scale), B = k->b / scale, C = k->c;
    if (!(A > 0) || !std::isfinite(A))
        return t;
    double ss = 0;
    for (Point2 q : pts) {
        double e = q.x - (A * q.y * q.y + B * q.y + C);
        ss += e * e;
    }
    // The straightedge's zero, the frame's origin, from the vertex.
    double y0 = -B / (2 * A), x0 = C - B * B / (4 * A);
    Point2 zero{-x0, -y0};
    double f = 1 / (4 * A);
    std::optional<double> h = depth_below(f, zero, 0, ct, st);
    if (!h)
        return t;
    t.sum_squares = ss;
    t.section.focal = f;
    t.section.tilt = tilt;
    t.section.lift = *h;
    t.section.clearance = zero.y + *h * ct;
    return t;
}

OffsetSection start_offset(const std::vector<Reading>& along, double large)
{
    // Every tilt from 3 to 177 degrees in steps of half a degree, then a
    // golden-section search about the best: a reversed dish (readings from
    // the top edge) lies past 90 degrees.
    const double degree = exact_pi / 180;
    TiltTrial best;
    for (double t = 3 * degree; t < 177.25 * degree; t += 0.5 * degree) {
        TiltTrial trial = tilt_trial(along, t, large);
        if (trial.sum_squares < best.sum_squares)
            best = trial;
    }
    if (!std::isfinite(best.sum_squares))
        return best.section;
    double lo = best.section.tilt - 0.5 * degree, hi = best.section.tilt + 0.5 * degree;
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    for (int i = 0; i < 60; ++i) {
        double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (tilt_trial(along, a, large).sum_squares < tilt_trial(along, b, large).sum_squares)
            hi = b;
        else
            lo = a;
    }
    TiltTrial refined = tilt_trial(along, 0.5 * (lo + hi), large);
    return refined.sum_squares <= best.sum_squares ? refined.section : best.section;
}

// The residuals of an offset fit, with the cosines that turn them normal.
struct OffsetModel {
    const std::vector<Reading>& along;
    const std::vector<Reading>& cross;
    double large, small;
    // The tilt the rim's axes give, as one more residual (weight times the
    // difference, in the readings' units); none at weight 0.
    double axes = 0, weight = 0;

    bool residuals(const std::vector<double>& p, std::vector<double>& r, std::vector<double>* cosines = nullptr) const
    {
        r.clear();
        if (cosines)
            cosines->clear();
        if (!(p[0] > 0))
            return false;
        OffsetSection s = section_of(p, !cross.empty());
        Straightedge e = large_straightedge(s);
        for (const Reading& reading : along) {
            Point2 at = e.at(reading.position);
            std::optional<double> d = depth_below(s.focal, at, 0, e.ct, e.st);
            if (!d)
                return false;
            r.push_back(reading.depth - *d);
            if (cosines)
                cosines->push_back(normal_cosine(s.focal, at, 0, *d, e.ct, e.st));
        }
        for (const Reading& reading : cross) {
            Point2 at = e.at(0.5 * large, s.cross_lift);
            double z = reading.position - 0.5 * small;
            std::optional<double> d = depth_below(s.focal, at, z, e.ct, e.st);
            if (!d)
                return false;
            r.push_back(reading.depth - *d);
            if (cosines)
                cosines->push_back(normal_cosine(s.focal, at, z, *d, e.ct, e.st));
        }
        if (weight > 0)
            r.push_back(weight * (s.tilt - axes));
        return true;
    }
};

std::vector<double> offset_steps(double large, bool cross)
{
    std::vector<double> steps{1e-6 * large, 1e-6 * large, 1e-7, 1e-6 * large};
    if (cross)
        steps.push_back(1e-6 * large);
    return steps;
}

// The W shape that a sphere leaves in a parabola's residuals: the fourth
// power of the position from the middle of the readings.
std::vector<double> w_shape(const std::vector<Reading>& readings)
{
    double lo = readings.front().position, hi = lo;
    for (const Reading& r : readings) {
        lo = std::min(lo, r.position);
        hi = std::max(hi, r.position);
    }
    double mid = 0.5 * (lo + hi), half = std::max(0.5 * (hi - lo), 1e-9);
    std::vector<double> q;
    for (const Reading& r : readings)
        q.push_back(std::pow((r.position - mid) / half, 4));
    return q;
}

void finish(SurveyFit& fit, const std::vector<Reading>& along, const std::vector<Reading>& cross,
            const std::vector<double>& cosines)
{
    fit.residuals.clear();
    double ss = 0;
    for (std::size_t i = 0; i < along.size() + cross.size(); ++i) {
        bool is_cross = i >= along.size();
        const Reading& r = is_cross ? cross[i - along.size()] : along[i];
        double normal = fit.ls.r[i] * cosines[i];
        fit.residuals.push_back(SurveyResidual{r.position, normal, is_cross, r.line});
        ss += normal * normal;
    }
    fit.degrees_of_freedom = static_cast<int>(along.size() + cross.size() - fit.ls.p.size());
    fit.rms = std::sqrt(ss / fit.degrees_of_freedom);
}

// Three standard deviations, widened for a scatter known from few degrees
// of freedom: the point of Student's t as far out as 3 is in the normal
// distribution (two-sided, 0.27 %), by the Cornish-Fisher expansion.
double three_sigma(int degrees_of_freedom)
{
    double v = degrees_of_freedom, z = 3;
    double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * v) + (5 * z5 + 16 * z3 + 3 * z) / (96 * v * v)
           + (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * v * v * v);
}

Estimate estimate(const LeastSquaresFit& ls, std::size_t k)
{
    return Estimate{ls.p[k], std::sqrt(std::fmax(ls.covariance[k][k], 0))};
}

Estimate derived(const std::function<double(const std::vector<double>&)>& g, const LeastSquaresFit& ls,
                 const std::vector<double>& steps)
{
    return Estimate{g(ls.p), std::sqrt(std::fmax(variance_of(g, ls, steps), 0))};
}

}  // namespace

std::optional<double> offset_depth(const OffsetSection& s, double position)
{
    Straightedge e = large_straightedge(s);
    return depth_below(s.focal, e.at(position), 0, e.ct, e.st);
}

std::optional<double> cross_depth(const OffsetSection& s, double large, double across)
{
    Straightedge e = large_straightedge(s);
    return depth_below(s.focal, e.at(0.5 * large, s.cross_lift), across, e.ct, e.st);
}

double centre_depth(const CentreSection& s, double position)
{
    double u = position - s.vertex_position;
    return s.vertex_depth - u * u / (4 * s.focal);
}

double axes_tilt(double large, double small) { return std::asin(std::fmin(small / large, 1.0)); }

double axes_tilt_sd(double large, double small)
{
    // d(asin(W / L)) = (dW / L - W dL / L^2) / cos(tilt), the two errors apart.
    double cos_tilt = std::sqrt(std::fmax(1 - (small / large) * (small / large), 1e-12));
    return axis_accuracy * std::hypot(1 / large, small / (large * large)) / cos_tilt;
}

Status fit_offset(const std::vector<Reading>& along, const std::vector<Reading>& cross,
                                      double large, double small, SurveyFit& fit)
{
    fit = SurveyFit{};
    fit.offset = true;
    OffsetSection start = start_offset(along, large);
    if (!(start.focal > 0))
        return data_error("no parabola opens towards the focus through these readings: the depths must be "
                          "largest between the edges");
    OffsetModel model{along, cross, large, small};
    ResidualFunction f = [&](const std::vector<double>& p, std::vector<double>& r) { return model.residuals(p, r); };
    std::vector<double> p0{start.focal, start.clearance, start.tilt, start.lift};
    if (!cross.empty())
        p0.push_back(0);
    std::vector<double> steps = offset_steps(large, !cross.empty());
    std::optional<LeastSquaresFit> free = least_squares(f, p0, steps);
    if (!free || !(free->p[0] > 0) || !std::isfinite(free->p[0]))
        return data_error("the fit finds no parabola through these readings");
    // The shape no parabola takes is looked for along the large axis, in
    // the readings alone.
    if (cross.empty())
        fit.shape = shape_test(*free, w_shape(along));
    fit.free_tilt = estimate(*free, 2);
    fit.axes_tilt = Estimate{axes_tilt(large, small), axes_tilt_sd(large, small)};
    // The rim's axes measure the tilt as well, which the readings along one
    // straightedge fix poorly (and the focal length and the clearance with
    // it): weighed in as one more reading, unless the two disagree.
    double scatter = std::sqrt(free->sum_squares / free->degrees_of_freedom);
    double apart = std::fabs(fit.free_tilt.value - fit.axes_tilt.value);
    fit.axes_agree = apart <= three_sigma(free->degrees_of_freedom) * std::hypot(fit.free_tilt.sd, fit.axes_tilt.sd);
    LeastSquaresFit ls = *free;
    if (fit.axes_agree && scatter > 0 && std::isfinite(scatter)) {
        model.axes = fit.axes_tilt.value;
        model.weight = scatter / fit.axes_tilt.sd;
        std::optional<LeastSquaresFit> joint = least_squares(f, free->p, steps);
        if (joint && joint->p[0] > 0) {
            // The readings' own scatter, not the axes', sets the covariance.
            double ratio = scatter * scatter / (joint->sum_squares / joint->degrees_of_freedom);
            for (auto& row : joint->covariance)
                for (double& v : row)
                    v *= ratio;
            ls = *joint;
            fit.axes_used = true;
        } else {
            model.weight = 0;
        }
    }
    fit.ls = ls;
    fit.section = section_of(ls.p, !cross.empty());
    std::vector<double> r, cosines;
    model.residuals(ls.p, r, &cosines);
    finish(fit, along, cross, cosines);
    fit.focal = estimate(ls, 0);
    fit.clearance = estimate(ls, 1);
    fit.tilt = estimate(ls, 2);
    // The focus (f, 0) from the surface under each end of the large axis.
    auto to_end = [&](double s) {
        return [&, s](const std::vector<double>& p) {
            OffsetSection sec = section_of(p, !cross.empty());
            Straightedge e = large_straightedge(sec);
            Point2 at = e.at(s);
            std::optional<double> d = depth_below(sec.focal, at, 0, e.ct, e.st);
            Point2 surface{at.x - d.value_or(0) * e.st, at.y + d.value_or(0) * e.ct};
            return distance(surface, Point2{sec.focal, 0});
        };
    };
    fit.to_bottom = derived(to_end(0), ls, steps);
    fit.to_top = derived(to_end(large), ls, steps);
    return std::nullopt;
}

Status fit_centre(const std::vector<Reading>& along, double diameter, SurveyFit& fit)
{
    fit = SurveyFit{};
    fit.offset = false;
    // The depth as a quadratic in the position gives the start exactly.
    std::vector<Point2> uv;
    for (const Reading& r : along)
        uv.push_back(Point2{r.position / diameter, r.depth});
    std::optional<Quadratic> k = quadratic_fit(uv);
    if (!k)
        return data_error("the readings are too few places along the diameter to fit a parabola");
    double C = k->a / (diameter * diameter), B = k->b / diameter, A = k->c;
    if (!(C < 0) || !std::isfinite(C))
        return data_error("the readings do not curve as a dish does: the depths must be largest in the middle");
    double f0 = -1 / (4 * C), u0 = -B / (2 * C);
    std::vector<double> p0{f0, u0, A + C * u0 * u0};
    auto section = [](const std::vector<double>& p) { return CentreSection{p[0], p[1], p[2]}; };
    ResidualFunction f = [&](const std::vector<double>& p, std::vector<double>& r) {
        r.clear();
        if (!(p[0] > 0))
            return false;
        for (const Reading& reading : along)
            r.push_back(reading.depth - centre_depth(section(p), reading.position));
        return true;
    };
    std::vector<double> steps{1e-6 * diameter, 1e-6 * diameter, 1e-6 * diameter};
    std::optional<LeastSquaresFit> ls = least_squares(f, p0, steps);
    if (!ls)
        return data_error("the fit finds no parabola through these readings");
    fit.ls = *ls;
    fit.centre = section(ls->p);
    std::vector<double> cosines;
    for (const Reading& reading : along)
        cosines.push_back(1 / std::hypot(1.0, (reading.position - fit.centre.vertex_position) / (2 * fit.centre.focal)));
    finish(fit, along, {}, cosines);
    fit.shape = shape_test(*ls, w_shape(along));
    fit.focal = estimate(*ls, 0);
    fit.vertex_position = estimate(*ls, 1);
    fit.vertex_depth = estimate(*ls, 2);
    // The focus, f over the vertex, from the surface under each end.
    auto to_end = [section](double u) {
        return [=](const std::vector<double>& p) {
            CentreSection s = section(p);
            return std::hypot(u - s.vertex_position, centre_depth(s, u) - (s.vertex_depth - s.focal));
        };
    };
    fit.to_bottom = derived(to_end(0), *ls, steps);
    fit.to_top = derived(to_end(diameter), *ls, steps);
    fit.focus_height = derived([](const std::vector<double>& p) { return p[0] - p[2]; }, *ls, steps);
    return std::nullopt;
}

std::optional<Outlier> worst_reading(const SurveyFit& fit)
{
    std::size_t n = fit.residuals.size();
    int others = fit.degrees_of_freedom - 1;
    if (others < 1)
        return std::nullopt;
    std::size_t worst = 0;
    double ss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ss += fit.residuals[i].normal * fit.residuals[i].normal;
        if (std::fabs(fit.residuals[i].normal) > std::fabs(fit.residuals[worst].normal))
            worst = i;
    }
    double w = fit.residuals[worst].normal;
    double rest = std::sqrt(std::fmax(ss - w * w, 0) / others);
    Outlier o{fit.residuals[worst], rest > 0 ? std::fabs(w) / rest : std::numeric_limits<double>::infinity()};
    return o;
}

bool not_a_parabola(const SurveyFit& fit)
{
    // Below a hundredth of a millimetre no ruler tells a shape.
    constexpr double readable = 0.01;
    return fit.shape && fit.shape->t >= 5 && fit.shape->rms >= readable;
}

namespace {

// A variance from a nearly singular fit (readings of a dish too far from a
// parabola's section to plan from) can come out negative or not finite:
// then no plan is given rather than a spread of nan.
bool spread_known(double variance) { return std::isfinite(variance) && variance >= 0; }

}  // namespace

std::optional<Spread> planned_spread(const SurveyFit& fit, double large, double small, int along, int across,
                                     double sigma)
{
    std::vector<Reading> a, c;
    for (int i = 0; i < along; ++i) {
        double s = large * i / (along - 1);
        std::optional<double> d = fit.offset ? offset_depth(fit.section, s) : centre_depth(fit.centre, s);
        if (!d)
            return std::nullopt;
        a.push_back(Reading{s, *d, 0});
    }
    for (int i = 0; fit.offset && i < across; ++i) {
        double q = small * i / (across - 1);
        std::optional<double> d = cross_depth(fit.section, large, q - 0.5 * small);
        if (!d)
            return std::nullopt;
        c.push_back(Reading{q, *d, 0});
    }
    if (!fit.offset) {
        ResidualFunction f = [&](const std::vector<double>& p, std::vector<double>& r) {
            r.clear();
            for (const Reading& reading : a)
                r.push_back(reading.depth - centre_depth(CentreSection{p[0], p[1], p[2]}, reading.position));
            return true;
        };
        std::vector<double> p{fit.centre.focal, fit.centre.vertex_position, fit.centre.vertex_depth};
        std::optional<Matrix> cov = design_covariance(f, p, {1e-6 * large, 1e-6 * large, 1e-6 * large}, sigma);
        if (!cov || !spread_known((*cov)[0][0]))
            return std::nullopt;
        return Spread{std::sqrt((*cov)[0][0]), 0};
    }
    OffsetModel model{a, c, large, small};
    if (fit.axes_used) {
        model.axes = fit.section.tilt;
        model.weight = sigma / fit.axes_tilt.sd;
    }
    ResidualFunction f = [&](const std::vector<double>& p, std::vector<double>& r) { return model.residuals(p, r); };
    std::vector<double> p{fit.section.focal, fit.section.clearance, fit.section.tilt, fit.section.lift};
    if (!c.empty())
        p.push_back(fit.section.cross_lift);
    std::optional<Matrix> cov = design_covariance(f, p, offset_steps(large, !c.empty()), sigma);
    if (!cov || !spread_known((*cov)[0][0]) || !spread_known((*cov)[1][1]))
        return std::nullopt;
    return Spread{std::sqrt((*cov)[0][0]), std::sqrt((*cov)[1][1])};
}
