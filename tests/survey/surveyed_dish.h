// Test helper of the survey tests: the readings a builder takes on a known
// dish, from a geometry of its own (the straightedge's normal lines met
// with the surface in three dimensions by bisection), not from the fit's
// formulas. Lengths in mm; the surface z = (x^2 + y^2) / 4f about the axis
// z, or a sphere of radius 2f touching it at the vertex.
#pragma once

#include "survey/survey_fit.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
inline double norm(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// A dish cut from the surface by a cylinder along the axis: its projected
// circle `width` across, its near edge `clearance` from the axis. A
// centre-fed dish is the one whose clearance is minus half its width.
struct TrueDish {
    double focal = 0, clearance = 0, width = 0;
    bool sphere = false;

    double height(double x, double y) const
    {
        double r2 = x * x + y * y;
        return sphere ? 2 * focal - std::sqrt(4 * focal * focal - r2) : r2 / (4 * focal);
    }
    Vec3 bottom() const { return {clearance, 0, height(clearance, 0)}; }
    Vec3 top() const { return {clearance + width, 0, height(clearance + width, 0)}; }
    Vec3 focus() const { return {0, 0, focal}; }
    double large() const { return norm(top() - bottom()); }
    Vec3 along() const { return (1 / large()) * (top() - bottom()); }
    // Square to the large axis in the plane of symmetry, away from the focus.
    Vec3 down() const { return {along().z, 0, -along().x}; }
    double tilt() const { return std::acos(along().z); }

    // The surface under a point of a straightedge, found by halving.
    double depth_under(Vec3 p) const
    {
        Vec3 n = down();
        auto above = [&](double d) {
            Vec3 q = p + d * n;
            return q.z - height(q.x, q.y);
        };
        double lo = -0.05 * large(), hi = 0.5 * large();
        for (int i = 0; i < 200; ++i) {
            double mid = 0.5 * (lo + hi);
            (above(mid) > 0 ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
    // The cosine between the reading's direction and the surface's normal.
    double normal_cosine(Vec3 p) const
    {
        Vec3 q = p + depth_under(p) * down();
        double e = 1e-4;
        Vec3 g{(height(q.x + e, q.y) - height(q.x - e, q.y)) / (2 * e),
               (height(q.x, q.y + e) - height(q.x, q.y - e)) / (2 * e), -1};
        Vec3 n = down();
        return std::fabs(g.x * n.x + g.y * n.y + g.z * n.z) / norm(g);
    }
    Vec3 on_large(double s) const { return bottom() + s * along(); }
    Vec3 on_cross(double q) const { return 0.5 * (bottom() + top()) + Vec3{0, q - 0.5 * width, 0}; }
};

// Normal noise from a seeded generator, the same on every system.
struct Noise {
    std::mt19937 gen;
    double sigma;
    Noise(std::uint32_t seed, double s) : gen(seed), sigma(s) {}
    double operator()()
    {
        if (sigma == 0)
            return 0;
        auto uniform = [&] { return (static_cast<double>(gen()) + 0.5) / 4294967296.0; };
        return sigma * std::sqrt(-2 * std::log(uniform())) * std::cos(2 * 3.141592653589793 * uniform());
    }
};

// `count` readings spread evenly along the large axis (or the diameter),
// or across the small one, with noise; `normal` gets the RMS of the noise
// normal to the surface.
inline std::vector<Reading> take_readings(const TrueDish& d, int count, bool cross, Noise& noise,
                                          double* normal = nullptr)
{
    std::vector<Reading> r;
    double span = cross ? d.width : d.large(), ss = 0;
    for (int i = 0; i < count; ++i) {
        double s = span * i / (count - 1);
        Vec3 p = cross ? d.on_cross(s) : d.on_large(s);
        double e = noise();
        r.push_back(Reading{s, d.depth_under(p) + e, static_cast<std::size_t>(i + 1)});
        ss += e * e * d.normal_cosine(p) * d.normal_cosine(p);
    }
    if (normal)
        *normal = std::sqrt(ss / count);
    return r;
}
