#include "feeds/blockage.h"

#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>

namespace {

// The co-polar ring field at psi, interpolated, with the phase that
// refers it to the focus.
Complex co_at(const FeedPattern& feed, double focus_mm, double psi)
{
    Complex co = sample_at(feed.co_ring, feed.step(), psi);
    double k = 2 * exact_pi / feed.wavelength;
    return co * std::polar(1.0, k * focus_mm * std::cos(psi));
}

// int_lo^hi C(psi) w(psi) dpsi by the trapezoidal rule on fine steps.
template <typename Weight>
Complex integral(const FeedPattern& feed, double focus_mm, double lo, double hi, Weight weight)
{
    const int steps = 2000;
    double h = (hi - lo) / steps;
    Complex sum = 0;
    for (int i = 0; i <= steps; ++i) {
        double psi = lo + h * i;
        double w = (i == 0 || i == steps) ? 0.5 : 1.0;
        sum += w * weight(psi) * co_at(feed, focus_mm, psi);
    }
    return sum * h;
}

}  // namespace

double centre_fed_blockage(const FeedPattern& feed, double focus_mm, double f_over_D, double diameter,
                           double front_area, const Struts& struts)
{
    double f = f_over_D * diameter;
    double edge = 2 * std::atan(1 / (4 * f_over_D));
    // The aperture plane's radius rho = 2 f tan(psi / 2); its field is
    // C(psi) / (2 pi r), r = 2 f / (1 + cos psi) from the focus, so that
    // E dA integrated over a ring is 2 f C tan(psi / 2) dpsi and E drho
    // along a radius C dpsi / (2 pi).
    auto tan_half = [](double psi) { return std::tan(psi / 2); };
    Complex whole = 2 * f * integral(feed, focus_mm, 0, edge, tan_half);
    double shadow = std::sqrt(std::max(front_area, 0.0) / exact_pi);
    // A front as large as the aperture (to rounding) hides all of it. Said
    // here, not left to two integrals over nearly the same span, whose
    // difference left a gain of 1e-30 (-302 dBi) instead of none.
    if (shadow >= diameter / 2 * (1 - 1e-9))
        return 0;
    double front_edge = 2 * std::atan(shadow / (2 * f));
    Complex hidden = 2 * f * integral(feed, focus_mm, 0, front_edge, tan_half);
    if (struts.count > 0 && struts.width > 0)
        hidden += struts.count * struts.width / (2 * exact_pi)
                  * integral(feed, focus_mm, front_edge, edge, [](double) { return 1.0; });
    if (!(std::abs(whole) > 0))
        return 1;
    return std::norm(1.0 - hidden / whole);
}

double offset_mouth_reach(double mouth_dia, double focus_mm, double aim)
{
    // The mouth's centre lies focus_mm along the aim from the focus; its
    // rim, seen along the axis, is an ellipse of half-widths
    // mouth/2 |cos aim| across the plane of symmetry and mouth/2 along it.
    return focus_mm * std::sin(aim) + 0.5 * mouth_dia * std::fabs(std::cos(aim));
}

double offset_blockage(const FeedDish& dish, double mouth_dia, double focus_mm, double aim)
{
    if (offset_mouth_reach(mouth_dia, focus_mm, aim) <= dish.clearance)
        return 1;
    // The overlap of the mouth's ellipse with the aperture's circle, by
    // points on a grid over the ellipse.
    double cx = focus_mm * std::sin(aim), ax = 0.5 * mouth_dia * std::fabs(std::cos(aim)), ay = 0.5 * mouth_dia;
    double ox = dish.clearance + dish.width / 2, r = dish.width / 2;
    const int n = 200;
    double inside = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double u = -1 + (i + 0.5) * 2.0 / n, v = -1 + (j + 0.5) * 2.0 / n;
            if (u * u + v * v > 1)
                continue;
            double x = cx + u * ax, y = v * ay;
            if ((x - ox) * (x - ox) + y * y <= r * r)
                inside += 1;
        }
    double overlap = inside * (2 * ax) * (2 * ay) / (n * n);
    double fraction = overlap / (exact_pi * r * r);
    return (1 - fraction) * (1 - fraction);
}
