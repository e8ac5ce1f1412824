#include "pattern/offset_efficiency.h"

#include "pattern/feed_analysis.h"
#include "pattern/field_functions.h"
#include "antenna/exact_pi.h"

#include <cmath>

namespace {

struct Vec {
    double x, y, z;
};

Vec operator*(double a, Vec v) { return {a * v.x, a * v.y, a * v.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A field vector: complex parts along fixed real axes.
struct Field {
    Complex x, y, z;
};

Field along(Complex a, Vec v) { return {a * v.x, a * v.y, a * v.z}; }
Field operator+(Field a, Field b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Complex dot(Vec n, Field e) { return n.x * e.x + n.y * e.y + n.z * e.z; }

// The feed's axes in the dish's frame (z along the paraboloid's axis away
// from the vertex, x towards the offset): z' along the aim, y' the feed's
// E-field direction.
struct FeedFrame {
    Vec x, y, z;
};

FeedFrame feed_frame(double aim, FeedPlane plane)
{
    Vec z{std::sin(aim), 0, -std::cos(aim)};
    Vec in_plane{std::cos(aim), 0, std::sin(aim)};
    Vec across{0, 1, 0};
    // Either way x' x y' = z'.
    if (plane == FeedPlane::E_in_symmetry)
        return FeedFrame{across, in_plane, z};
    return FeedFrame{-1.0 * in_plane, across, z};
}

// The sphere rebuilt from the pattern's cuts (see the header): at each
// sample, the co-polar field's part in sin^2(2 phi), which brings its phi
// integral to the sampled one, and the share of the TE11-like cross-polar
// field that the 45-degree power leaves room for.
struct RebuiltSphere {
    std::vector<Complex> co_45;
    std::vector<double> cross_share;
};

RebuiltSphere rebuild(const FeedPattern& p)
{
    RebuiltSphere r;
    r.co_45.resize(p.size());
    r.cross_share.resize(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        r.co_45[i] = p.co_ring[i] / exact_pi - (p.E[i] + p.H[i]);
        double co_power = std::norm(0.5 * (p.E[i] + p.H[i]) + r.co_45[i]);
        double cross_power = std::norm(0.5 * (p.E[i] - p.H[i]));
        double share = cross_power > 0 ? (p.D45[i] - co_power) / cross_power : 0.0;
        r.cross_share[i] = std::sqrt(std::min(1.0, std::max(0.0, share)));
    }
    return r;
}

// The feed's field in the direction u (a unit vector from the focus), from
// its co- and cross-polar parts there.
Field feed_field(const LudwigField& ludwig, const FeedFrame& f, Vec u)
{
    double cos_t = std::min(1.0, std::max(-1.0, dot(u, f.z)));
    double theta = std::acos(cos_t);
    double sin_t = std::sin(theta);
    double phi = std::atan2(dot(u, f.y), dot(u, f.x));
    double cos_p = std::cos(phi), sin_p = std::sin(phi);
    Complex co, cross;
    ludwig(theta, phi, co, cross);
    Complex E_theta = co * sin_p + cross * cos_p;
    Complex E_phi = co * cos_p - cross * sin_p;
    Vec theta_hat = cos_t * (cos_p * f.x + sin_p * f.y) + (-sin_t) * f.z;
    Vec phi_hat = (-sin_p) * f.x + cos_p * f.y;
    return along(E_theta, theta_hat) + along(E_phi, phi_hat);
}

// The aperture-plane field at (x, y) of the projected aperture: the feed's
// field where the ray from the focus meets the paraboloid, reflected there
// (the tangential part reversed, the normal part kept) and spread over the
// focal distance. The reflected field lies across the axis, so only its x
// and y parts are kept.
struct ApertureField {
    Complex x, y;
};

ApertureField reflected(const LudwigField& feed, const FeedFrame& frame, double f, double x, double y)
{
    double r2 = x * x + y * y;
    double z = r2 / (4 * f);  // from the vertex
    double rho = z + f;       // a paraboloid's focal distance
    Field E = feed_field(feed, frame, Vec{x / rho, y / rho, (z - f) / rho});
    Vec normal = (1 / std::sqrt(1 + r2 / (4 * f * f))) * Vec{-x / (2 * f), -y / (2 * f), 1};
    Complex En = 2.0 * dot(normal, E);
    return ApertureField{(En * normal.x - E.x) / rho, (En * normal.y - E.y) / rho};
}

}  // namespace

OffsetIllumination offset_illumination(const FeedPattern& feed, double focus_mm, const OffsetReflector& dish, double aim,
                                       FeedPlane plane, ApertureGrid grid)
{
    const double k_focus = 2 * exact_pi / feed.wavelength * focus_mm;
    const RebuiltSphere sphere = rebuild(feed);
    auto ludwig = [&feed, &sphere, k_focus](double theta, double phi, Complex& co, Complex& cross) {
        double h = feed.step();
        Complex centre = std::polar(1.0, k_focus * std::cos(theta));
        Complex E = sample_at(feed.E, h, theta) * centre;
        Complex H = sample_at(feed.H, h, theta) * centre;
        Complex G = sample_at(sphere.co_45, h, theta) * centre;
        double s = std::sin(phi), c = std::cos(phi);
        co = E * s * s + H * c * c + G * (4 * s * s * c * c);
        cross = sample_at(sphere.cross_share, h, theta) * (E - H) * s * c;
    };
    return offset_illumination(ludwig, radiated_power(feed), feed.wavelength, dish, aim, plane, grid);
}

OffsetIllumination offset_illumination(const LudwigField& feed, double total, double wavelength, const OffsetReflector& dish,
                                       double aim, FeedPlane plane, ApertureGrid grid)
{
    OffsetIllumination r;
    if (!(total > 0) || !(dish.width > 0) || !(dish.focal > 0))
        return r;
    const double R = dish.width / 2;
    const double xc = centre_height(dish);
    const FeedFrame frame = feed_frame(aim, plane);
    // The co-polar direction in the aperture: the feed's E-field direction
    // as the paraboloid turns it, along the offset or across it.
    const bool co_along_x = plane == FeedPlane::E_in_symmetry;

    GaussRule radius = gauss_legendre(grid.radial, 0, 1);
    const double dphi = 2 * exact_pi / grid.around;
    Complex co_sum = 0;
    double co_power = 0, power = 0;
    for (std::size_t i = 0; i < radius.x.size(); ++i) {
        double s = radius.x[i];
        double weight = radius.w[i] * s * R * R * dphi;
        for (int j = 0; j < grid.around; ++j) {
            double phi = j * dphi;
            ApertureField a = reflected(feed, frame, dish.focal, xc + R * s * std::cos(phi), R * s * std::sin(phi));
            Complex co = co_along_x ? a.x : a.y;
            co_sum += weight * co;
            co_power += weight * std::norm(co);
            power += weight * (std::norm(a.x) + std::norm(a.y));
        }
    }
    double area = exact_pi * R * R;
    r.spillover = power / total;
    r.cross_polar = power > 0 ? co_power / power : 0.0;
    r.illumination = co_power > 0 ? std::norm(co_sum) / (area * co_power) : 0.0;
    r.aperture = std::norm(co_sum) / (area * total);
    r.gain_dBi = dish_gain_dBi(r.aperture, dish.width, wavelength);
    return r;
}
