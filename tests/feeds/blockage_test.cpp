// The feed's shadow against an independent reference: the aperture field
// of a cos^q feed summed on a square grid over the aperture plane, with
// the feed's rectangular front and the struts' strips cut out as they lie,
// the gain kept |1 - blocked / whole|^2.
#include "feeds/blockage.h"

#include "pattern/ideal_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi_ = 3.14159265358979;

// The gain kept by a dish of diameter D and focal length f lit by cos^q,
// its centre hidden by an H x E rectangle and `struts` strips of `width`
// from the rectangle to the rim, the first along x.
double grid_reference(double q, double D, double f, double H, double E, int struts, double width)
{
    const int n = 1200;
    double R = D / 2, h = D / n;
    double whole = 0, hidden = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double x = -R + (i + 0.5) * h, y = -R + (j + 0.5) * h;
            double rho = std::hypot(x, y);
            if (rho > R)
                continue;
            double psi = 2 * std::atan(rho / (2 * f));
            double r = f + rho * rho / (4 * f);
            double field = std::pow(std::cos(psi), q) / r;
            whole += field;
            bool blocked = std::fabs(x) <= H / 2 && std::fabs(y) <= E / 2;
            for (int s = 0; s < struts && !blocked; ++s) {
                double a = 2 * pi_ * s / struts;
                double along = x * std::cos(a) + y * std::sin(a), across = -x * std::sin(a) + y * std::cos(a);
                blocked = along > 0 && std::fabs(across) <= width / 2;
            }
            if (blocked)
                hidden += field;
        }
    return (1 - hidden / whole) * (1 - hidden / whole);
}

TEST(Blockage, TheFeedsAndStrutsShadowAgreesWithTheApertureSummedOnAGrid)
{
    const struct {
        double q, D, fd, H, E;
        int struts;
        double width;
    } cases[] = {
        {2, 900, 0.38, 60, 60, 0, 0},     // a choke's ring on a deep dish
        {6, 300, 0.9, 57.9, 38.3, 0, 0},  // a long horn on a small shallow dish
        {2, 600, 0.45, 30, 20, 3, 10},    // a small horn on three struts
        {4, 1200, 0.6, 100, 70, 4, 20},
    };
    const double wavelength = 28.9;
    for (const auto& c : cases) {
        FeedPattern feed = cos_q_feed(c.q, wavelength);
        double got = centre_fed_blockage(feed, 0, c.fd, c.D, c.H * c.E, Struts{c.struts, c.width});
        double want = grid_reference(c.q, c.D, c.fd * c.D, c.H, c.E, c.struts, c.width);
        EXPECT_NEAR(got, want, 0.002) << c.q << " " << c.D << " " << c.H << "x" << c.E << " struts " << c.struts;
        EXPECT_LT(got, 1);
    }
}

// A front of the aperture's area or more hides all of it: nothing kept,
// exactly, with struts or without (no rounding residue to show as a gain).
TEST(Blockage, AFrontAsLargeAsTheApertureKeepsNothing)
{
    FeedPattern feed = cos_q_feed(6, 231.3);
    for (double fd : {0.3, 1.0, 3.0})
        for (double front : {950.0, 1330.0}) {
            double area = pi_ * front * front / 4;
            EXPECT_EQ(centre_fed_blockage(feed, 0, fd, 950, area, Struts{}), 0) << fd << " " << front;
            EXPECT_EQ(centre_fed_blockage(feed, 0, fd, 950, area, Struts{3, 20}), 0) << fd << " " << front;
        }
    // Just short of it, a thin ring of the aperture is kept.
    double area = pi_ * 940.0 * 940.0 / 4;
    EXPECT_GT(centre_fed_blockage(feed, 0, 3.0, 950, area, Struts{}), 0);
}

TEST(Blockage, AnOffsetDishsFeedBlocksOnlyWhereItsMouthReachesIntoTheBeam)
{
    FeedDish dish;
    dish.offset = true;
    dish.focal = 480;
    dish.width = 730;
    dish.clearance = 65;
    double aim = 43.5 * pi_ / 180;
    // The TV dish's horn: its mouth reaches 37 mm towards the dish's side, short of the rim.
    EXPECT_NEAR(offset_mouth_reach(51.9, 3.4, aim), 3.4 * std::sin(aim) + 25.95 * std::cos(aim), 1e-9);
    EXPECT_EQ(offset_blockage(dish, 51.9, 3.4, aim), 1);
    // A rim that starts on the axis, the mouth centred on it and aimed
    // along it: the part of the mouth's disc (radius a) over the aperture's
    // circle (radius R, touching the axis), summed across in strips.
    dish.clearance = 0;
    const double a = 50, R = 365;
    double overlap = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double y = -a + (i + 0.5) * 2 * a / n;
        overlap += std::max(0.0, std::sqrt(a * a - y * y) - (R - std::sqrt(R * R - y * y))) * 2 * a / n;
    }
    double fraction = overlap / (pi_ * R * R);
    EXPECT_NEAR(offset_blockage(dish, 2 * a, 0, 0), (1 - fraction) * (1 - fraction), 0.0002);
}

}  // namespace
