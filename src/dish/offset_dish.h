// The oval offset-fed dish (menu keys O and T): the large-axis cross-section
// is measured with a ruler, fitted with a parabola whose axis is tilted
// against the large axis, and the feed illumination and gain follow.
// Lengths in mm, angles in radians; prompts and results go to the console,
// the search diagnostics to the error stream. The physics steps below read
// nothing from the console.
#pragma once

#include "antenna/antenna.h"

#include <string>

// Dish frame: a surface point is (depth d below the line joining the two
// edges, distance s from the bottom edge along that line). Parabola frame:
// origin at the bottom edge, X along the parabola's axis toward the focus,
// Y across it toward the top edge. Rotate_point maps a dish-frame point
// into the parabola frame for a tilt `angle`; the depth comes first.
void Rotate_point(double xa, double ya, double angle, double& xr, double& yr);

// The same rotation with the cosine and sine of the tilt worked out once,
// for the trial fit that turns every point by the same tilt.
inline void rotate_by(double xa, double ya, double cos_a, double sin_a, double& xr, double& yr)
{
    xr = ya * cos_a - xa * sin_a;
    yr = ya * sin_a + xa * cos_a;
}

// The parabola X - X0 = (Y - Y0)^2 / (4 f) through the bottom edge, the
// deepest point and the top edge for one tilt: the focal length, the
// bottom edge relative to the vertex (xb along the axis, yb above it) and
// the top edge relative to the bottom edge.
struct ThreePointParabola {
    double f, xb, yb, xt, yt;
};

// What the feed sees from the focus: distances to the two edges of the
// large axis, the aiming distance midway between them, and the angles
// that the two axes subtend.
struct FocusView {
    double bottom_string, top_string, R_aim, large_feedangle, small_feedangle;
};

// The feed taper of the small axis, as for a centre-fed dish of focal
// length R_aim. Desired_taper of 0 dB or less means that the space
// attenuation alone already tapers the edges by 10 dB: no beamwidth fits.
struct FeedTaper {
    double equiv_f_over_D, R_edge, Space_attn, Desired_taper;
};

class OffsetDish : public Antenna {
public:
    OffsetDish();

    double diameter = 0;           // unused
    double small_diameter = 0;     // small axis (width) of the rim
    double large_diameter = 0;     // large axis, bottom edge to top edge
    double depth = 0;              // unused
    double odepth = 0;             // depth at the deepest point, square to the large axis
    double odepth_position = 0;    // that point's distance from the bottom edge
    double tilt_angle = 0;         // large axis against the parabola's axis
    double focal_length = 0;
    double equiv_f_over_D = 0;     // f/D of the centre-fed dish with the same feed
    double f_over_D = 0;           // of the full parabola
    double feedangle = 0;          // unused
    double feedang_deg = 0;        // unused
    double small_feedangle = 0;    // subtended by the small axis at the focus
    double small_feedang_deg = 0;
    double large_feedangle = 0;    // subtended by the large axis at the focus
    double large_feedang_deg = 0;
    double R_edge = 0;             // focus to the small-axis edge
    double R_aim = 0;              // focus to the surface in the aiming direction
    double space_attn = 0;         // stays 0: the illumination step keeps it local
    double desired_taper = 0;      // stays 0, likewise
    double BW3 = 0;                // full 3 dB beamwidth the feed should have
    double simple_horn_diameter = 0;  // stays 0
    double dish_gain = 0;          // dBi, ends at the 60% figure
    double xbot = 0, ybot = 0;     // bottom edge relative to the vertex
    double xtop = 0, ytop = 0;     // top edge relative to the bottom edge

    // Dialogue steps, in the order of the options.
    void offset_init2();
    // A measured point's distance from the bottom edge along the large
    // axis, asked until it lies on the dish (0 to large_diameter).
    double ask_axis_position(const std::string& text);
    void three_points();  // option O; bad > 2 afterwards: no results
    void curve_fit();     // option T; bad > 2 afterwards: no results
    void display_results();
    void offset_illumination();
    void offset_calc_gain();

    // Physics.
    ThreePointParabola three_point_parabola(double t) const;
    FocusView focus_view() const;
    FeedTaper feed_taper(double aim, double small_angle) const;
    // True when the solved geometry and everything the result steps derive
    // from it are real, finite numbers (a failed search may still leave a
    // negative focal length, whose results are shown as they are).
    bool has_results() const;
};

// The flow of options O and T: the title, the frequency, the measured
// axes and depth, then `solve` (three_points or curve_fit) and, when it
// found a dish, the results, the illumination and the gain.
void offset_option(const char* title, void (OffsetDish::*solve)());

// Menu key O: offset dish from three points.
void odish();
// Menu key T: offset dish by trial curve fitting.
void o_curfit();
