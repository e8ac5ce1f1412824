// The centre-fed parabolic dish (menu key D): focal length and f/D from the
// diameter and either f/D or the depth, the feed illumination for 10 dB at
// the rim, the gain at 50% efficiency, and the full-size profile template.
// Lengths in mm (typed and shown in the user's units), angles in radians,
// gains in dBi. The dialogue reads through the console and writes to it.
#pragma once

#include "antenna/antenna.h"
#include "console/units.h"
#include "drawing/drawing.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

struct CompanionOptions;  // companions/companions.h

// What the feed must do for a dish of a given f/D: all the results of the
// illumination step. When the space attenuation alone reaches 10 dB (f/D
// below about 0.17) no feed taper can give 10 dB at the rim: taper_usable
// is false and the beamwidth and horn diameter are left at 0.
struct FeedIllumination {
    double feedangle = 0;             // full angle of the rim seen from the focus
    double feedang_deg = 0;
    double R_edge = 0;                // focus to rim, mm
    double Space_attn = 0;            // dB, rim against centre
    double Desired_taper = 0;         // dB, feed pattern fall-off at the rim
    double BW3 = 0;                   // full 3 dB beamwidth of the feed
    double Simple_horn_diameter = 0;  // wavelengths
    bool taper_usable = false;
    bool finite = false;              // every value above is a real number
};

FeedIllumination feed_illumination(double f_over_D, double focal_length);

// Gain of a circular aperture of this diameter at 50% efficiency, dBi.
double gain_at_half_efficiency(double diameter, double wavelength);

// Focal length of the paraboloid whose rim of this diameter lies at this
// depth below the plane of the rim: f = D^2 / (16 d).
double focal_length_from_depth(double diameter, double depth);

// The profile is computed in PostScript points, 2.834636 to the mm (the
// file's own /mm procedure uses 2.834646; the curve does not go through it).
inline constexpr double points_per_mm = 2.834636;

// The dish radius in points, truncated toward zero, as the template's
// 16-bit radius; empty when it does not fit (a diameter of about 23 m or
// more) or the diameter is negative.
std::optional<std::int16_t> template_radius(double diameter);

class Dish : public Antenna {
public:
    Dish();

    double diameter = 0;       // mm
    double depth = 0;          // mm, only when f/D was not known
    double focal_length = 0;   // mm
    double f_over_D = 0;
    double feedangle = 0;      // full angle of the rim seen from the focus
    double feedang_deg = 0;
    double R_edge = 0;         // focus to rim, mm
    double space_attn = 0;     // dB; the step keeps its own, this stays 0
    double desired_taper = 0;  // dB; stays 0 likewise
    double BW3 = 0;            // full 3 dB beamwidth of the feed
    double simple_horn_diameter = 0;  // wavelengths; stays 0 likewise
    double dish_gain = 0;      // dBi at 50% efficiency

    // Asks the diameter and the f/D or the depth; sets the focal length.
    // Refuses (and asks again) values of zero or below, and values whose
    // results would not be real numbers. Needs wavelength (get_freq).
    void d_init();
    // Feed angle, space attenuation, taper, feed horn and its beamwidth.
    void illumination();
    // Gain at 50% efficiency; sets efficiency and aperture (mm^2).
    void calc_gain();
    // Asks a description and a file name and writes the profile template.
    void PS_template(const CompanionOptions& options);

    // The template itself, for a dish that template_radius accepts, the
    // comment lines' lengths in `shown`; returns its title and what its
    // page draws.
    Drawing write_template(std::ostream& os, const std::string& descriptor, UnitSystem shown) const;
};

// Menu key D: centre-fed dish and profile template.
void pdish(const CompanionOptions& options);
