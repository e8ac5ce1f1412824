// Conical horns fed by a circular waveguide: the record of menu options C
// (given dimensions), G (optimum for a gain) and W (W2IMU dual-mode feed),
// and the flat pattern of the flare that the template draws.
// Lengths in mm, angles in radians (shown in degrees), gains in dBi. The
// dialogue steps read through the console and write results to its output;
// the free functions only compute (Lc also reports a range error).
#pragma once

#include "antenna/antenna.h"
#include "antenna/built_feed.h"
#include "conical/dual_mode.h"
#include "console/units.h"
#include "drawing/drawing.h"

#include <iosfwd>
#include <string>

struct CompanionOptions;  // companions/companions.h

class Conical_horn : public Antenna {
public:
    Conical_horn();

    // The cone's axial length, waveguide end to the aperture plane, is
    // Antenna::axial_length.
    double con_aperture_dia = 0;  // briefly in wavelengths during the W2IMU suggestion
    double circ_wg_diam = 0;      // input circular waveguide
    double flare_angle = 0;       // half-angle, axis to one side of the cone
    double con_gain = 0;          // last gain computed
    // The dual-mode feed's straight output section of the mouth's
    // diameter (W): its length, 0 for a plain cone.
    double phasing_section_length = 0;
    // The template's title names the dual-mode feed, so that a reader
    // takes the cone for one (the command's template; W's names the cone).
    bool titled_dual_mode = false;

    // The dialogue steps return false when the horn cannot be calculated
    // (the dialogue gave up, or no real geometry exists); they have then
    // written why, and the option ends.
    bool dimensions();
    bool optimum_horn();
    bool W2IMU_feedhorn();

    void simple_gain();
    void gain();
    // The flare template: PS_template refuses a flare with no ring sector,
    // asks for the description line and the file name, shows the pattern's
    // radii and angle on the console, then write_template writes the one-
    // page PostScript (coordinates in mm, the comment lines' lengths in
    // `shown`) and returns its title and what its page draws.
    void PS_template(const CompanionOptions& options);
    Drawing write_template(std::ostream& os, const std::string& descriptor, UnitSystem shown) const;
    // What the template's companions draw beyond the PostScript: the
    // cone's dimensions as a note and, for the dual-mode feed, its
    // straight section as a page of its own (in mm, and in a template in
    // inches also in inches).
    void add_companion_parts(Drawing& drawing, UnitSystem shown) const;
};

// The cone of given dimensions as C takes it with the axial length given,
// or for a dual-mode feed as W makes it (its flare from the mouth, its
// straight section, its gain that of the mouth), ready to write its
// template: the one entry for a cone designed elsewhere (the feed
// command's).
Conical_horn built_cone(const BuiltFeed& feed);

// The straight section's flat wrap, as a page of its own: a rectangle as
// long as the inside circumference of a tube of diameter `diameter` and
// as high as the section's `length`, and the solder overlap beyond its
// right edge, labelled with both lengths. Lengths in mm; the labels in mm,
// and with `shown` in inches also in inches.
DrawnPage phasing_section_page(double diameter, double length, UnitSystem shown);
// The overlap that the wrap is soldered on, mm.
inline constexpr double section_overlap = 7.0;

// Loss in dB below the ideal aperture gain for a largest phase deviation s
// across the aperture, in wavelengths. Outside 0 to 1 the fit does not
// hold: writes an error line to the console's error stream and returns 999.
double Lc(double s);

// How a waveguide and aperture pair suits the wavelength in option C.
enum class ConicalPair { accepted, aperture_too_small, below_cutoff, multimode };
ConicalPair check_conical_pair(double circ_wg_diam, double con_aperture_dia, double wavelength);

// How a pair suits the W2IMU feed: the input guide must carry TE11, the
// output section TM11 but not TE12.
enum class DualModePair { accepted, input_below_cutoff, aperture_too_small, multimode };
DualModePair check_dual_mode_pair(double circ_wg_diam, double con_aperture_dia, double wavelength);

// The conical horn physics, all lengths in mm.
double conical_simple_gain(double con_aperture_dia, double wavelength);  // at 0.52 efficiency
double conical_phase_deviation(double con_aperture_dia, double flare_angle, double wavelength);
double conical_corrected_gain(double con_aperture_dia, double flare_angle, double wavelength);
// Length along the axis over which the cone opens from the waveguide to the aperture.
double cone_axial_length(double circ_wg_diam, double con_aperture_dia, double flare_angle);

// The optimum horn for a gain: a phase deviation of 3/8 wavelength.
// `real` is false when the gain is too small for a real flare angle.
struct OptimumCone {
    bool real = false;
    double con_aperture_dia = 0;
    double flare_angle = 0;
    double axial_length = 0;
};
OptimumCone optimum_cone(double gain, double circ_wg_diam, double wavelength);

// The flare unrolled: a ring sector around the cone apex.
struct FlatPattern {
    double inner_radius = 0;        // mm, apex to the waveguide end, along the wall
    double outer_radius = 0;        // mm, apex to the aperture rim
    double rotation_angle_deg = 0;  // sector angle, degrees
};
FlatPattern flat_pattern(double circ_wg_diam, double con_aperture_dia, double flare_angle);
// False when the flare has no ring sector (a flare angle of 0 gives radii
// without a value).
bool drawable(const FlatPattern& p);

// Menu key C: conical horn from given dimensions.
void conhorn(const CompanionOptions& options);
// Menu key G: optimum conical horn for a gain.
void con_opt(const CompanionOptions& options);
// Menu key W: W2IMU dual-mode feedhorn.
void imu_horn(const CompanionOptions& options);
