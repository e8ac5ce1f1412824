// How a sampled feed (feed_pattern.h) illuminates an offset dish
// (offset_reflector.h), by physical optics over the projected aperture:
// the feed's field at each point of the paraboloid, reflected at the local
// surface normal (the tangential field reversed), spread as 1/rho from the
// focus, and read in the aperture plane as co- and cross-polar parts.
// The feed's phase centre is at the focus and its axis at `aim` in the
// dish's plane of symmetry. Its field in any direction is rebuilt from the
// sampled pattern in Ludwig's third definition (co-polar along phi = 90
// degrees) about the feed's axis:
//   co    = E sin^2 phi + H cos^2 phi + G sin^2 2phi,
//   cross = s (E - H) sin phi cos phi,
// E and H the principal cuts. G brings the co-polar field's phi integral to
// the sampled one, and s (0 to 1) takes the cross-polar power that the
// 45-degree cut leaves. A circular mouth's TE11 field (E_theta = E sin phi,
// E_phi = H cos phi) comes out whole, with G = 0 and s = 1; a rectangular
// mouth, whose Huygens field has no cross-polar part but does not split
// into sin^2 and cos^2, with s near 0. The spillover is taken against the
// power the feed radiates into the whole sphere, the sampled power ring.
// Since the paraboloid has dA = rho^2 dOmega, the aperture's power
// is the feed's power inside the rim, and
//   aperture = |int E_co dA|^2 / (A int_4pi |E|^2 dOmega)
//            = spillover x cross-polar efficiency x illumination.
// Lengths in mm, angles in radians, efficiencies as ratios. Pure computation.
#pragma once

#include "pattern/feed_pattern.h"
#include "pattern/offset_reflector.h"

#include <functional>

// Which of the feed's planes lies in the dish's plane of symmetry: the
// E-plane for a feed polarised along the offset (vertically on a dish
// offset upwards), the H-plane for one turned by 90 degrees.
enum class FeedPlane { E_in_symmetry, H_in_symmetry };

// The quadrature over the projected disc: Gauss-Legendre nodes across the
// radius and equal steps around. On an 80 x 73 cm dish the default keeps
// the efficiencies within 0.002 point of a grid a hundred times finer, for
// feeds from cos to cos^80 and horns up to 7 wavelengths across, in about
// 0.1 ms; what remains is the interpolation between the pattern's samples.
struct ApertureGrid {
    int radial = 16;
    int around = 32;
};

struct OffsetIllumination {
    // The feed's power inside the rim over all it radiates.
    double spillover = 0;
    // The aperture's co-polar power over all its power: 1 less the
    // cross-polar loss.
    double cross_polar = 0;
    // The co-polar field's taper and phase: its gain over that of the
    // aperture lit uniformly with the same power.
    double illumination = 0;
    // The product of the three: the dish's gain over 4 pi A / lambda^2.
    double aperture = 0;
    // The dish's gain, dBi, for the projected aperture's area.
    double gain_dBi = 0;
};

// `focus_mm` is how far the feed's phase centre lies behind the mouth to
// which the pattern is referred (negative: in front of it).
OffsetIllumination offset_illumination(const FeedPattern& feed, double focus_mm, const OffsetReflector& dish, double aim,
                                       FeedPlane plane = FeedPlane::E_in_symmetry, ApertureGrid grid = {});


// A feed's co- and cross-polar field (Ludwig's third definition, co-polar
// along phi = 90 degrees) at theta, phi about its axis, referred to its
// phase centre.
using LudwigField = std::function<void(double theta, double phi, Complex& co, Complex& cross)>;

// The same for any feed whose field can be had in every direction, and the
// power it radiates into the whole sphere (in |E|^2 times steradians).
OffsetIllumination offset_illumination(const LudwigField& feed, double total, double wavelength, const OffsetReflector& dish,
                                       double aim, FeedPlane plane = FeedPlane::E_in_symmetry, ApertureGrid grid = {});
