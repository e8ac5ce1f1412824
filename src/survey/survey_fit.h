// A dish measured with straightedges: the parabola's section fitted to the
// builder's depth readings by least squares, with its vertex free.
//
// An offset dish: a straightedge across the rim on its large axis, from the
// bottom edge (the one nearer the parabola's axis) to the top edge, and
// optionally one across the small axis at the rim's middle; each reading is
// a position along the straightedge and the depth from it to the surface,
// square to the straightedge and to the rim's plane. The unknowns: the
// focal length, the clearance (the surface at the bottom edge from the
// parabola's axis), the tilt (the large axis against the axis) and the
// straightedge's height over the surface at the bottom edge, with the cross
// straightedge's own height when it is given. The rim's axes measure the
// tilt too (a planar rim's large axis seen along the axis is its small
// one), which is weighed in with the readings where the two agree.
// A centre-fed dish: readings along a diameter from one rim edge, the
// depth along the axis; the unknowns the focal length and the vertex (its
// position along the straightedge and its depth below it).
//
// Lengths in mm, angles in radians. Every figure comes with its standard
// deviation from the residuals' scatter. A fit that cannot be made returns
// why, for the caller to print.
#pragma once

#include "console/status.h"
#include "survey/least_squares.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct Reading {
    double position = 0;  // along the straightedge, from its zero on the rim
    double depth = 0;     // from the straightedge to the surface
    std::size_t line = 0;  // in the builder's file, for the messages
};

// The least readings a fit takes: one more than its unknowns, and five.
inline constexpr std::size_t least_readings = 5;
inline constexpr std::size_t least_cross_readings = 3;

// The offset section's unknowns.
struct OffsetSection {
    double focal = 0, clearance = 0, tilt = 0;
    double lift = 0;        // the large-axis straightedge over the surface at the bottom edge
    double cross_lift = 0;  // the cross straightedge over the large one's line at the middle
};

// The depth below the large-axis straightedge at `position` from the bottom
// edge; with `across`, below the cross straightedge at its middle (at half
// of `large`), `across` from the plane of symmetry. None where the line
// misses the paraboloid.
std::optional<double> offset_depth(const OffsetSection& s, double position);
std::optional<double> cross_depth(const OffsetSection& s, double large, double across);

struct CentreSection {
    double focal = 0;
    double vertex_position = 0;  // along the straightedge
    double vertex_depth = 0;     // below it
};
double centre_depth(const CentreSection& s, double position);

struct Estimate {
    double value = 0;
    double sd = 0;  // one standard deviation
};

struct SurveyResidual {
    double position = 0;
    double normal = 0;  // the reading less the fit, normal to the surface (+: the surface deeper)
    bool cross = false;
    std::size_t line = 0;
};

struct SurveyFit {
    bool offset = false;
    OffsetSection section;  // offset
    CentreSection centre;   // centre-fed
    Estimate focal, clearance, tilt;          // offset: clearance and tilt
    Estimate vertex_position, vertex_depth;   // centre-fed
    // The focus's distances from the rim at the large axis's two ends
    // (offset) or at the two ends of the diameter (centre-fed), and, for a
    // centre-fed dish, its height over the straightedge.
    Estimate to_bottom, to_top, focus_height;
    std::vector<SurveyResidual> residuals;
    double rms = 0;  // of the normal residuals, over the degrees of freedom
    int degrees_of_freedom = 0;
    std::optional<ShapeTest> shape;  // a W-shaped departure (as a sphere's) in the residuals
    // Offset: the tilt from the readings alone and from the rim's axes, and
    // whether they agreed and the axes' were weighed in.
    Estimate free_tilt, axes_tilt;
    bool axes_agree = false, axes_used = false;
    LeastSquaresFit ls;
};

Status fit_offset(const std::vector<Reading>& along, const std::vector<Reading>& cross, double large, double small,
                  SurveyFit& fit);
Status fit_centre(const std::vector<Reading>& along, double diameter, SurveyFit& fit);

// The tilt that the rim's axes alone give a planar rim: the large axis seen
// along the parabola's axis is the small one; and its standard deviation
// for axes measured to `axis_accuracy` each.
inline constexpr double axis_accuracy = 1;  // mm
double axes_tilt(double large, double small);
double axes_tilt_sd(double large, double small);

// The reading farthest off the fit and how many times the RMS of the
// others it lies off; none with too few readings to tell.
struct Outlier {
    SurveyResidual reading;
    double times = 0;
};
std::optional<Outlier> worst_reading(const SurveyFit& fit);

// True when the readings hold a shape that no parabola takes: a W-shaped
// departure far above their scatter and above what a ruler reads.
bool not_a_parabola(const SurveyFit& fit);

// The standard deviations of the focal length and the clearance that
// `along` readings spread evenly over the large axis (and `across` over
// the small one) would leave at a reading RMS of `sigma`, or, centre-fed,
// of the focal length from `along` readings over the diameter.
struct Spread {
    double focal = 0, clearance = 0;
};
std::optional<Spread> planned_spread(const SurveyFit& fit, double large, double small, int along, int across,
                                     double sigma);
