// Reads back the horn that a pyramidal horn template (H, E, F) or a conical
// flare template (C, G, W) describes, from the comment lines the program
// wrote into it: frequency, waveguide, mouth and axial length, in mm or in
// inches as each line says. A W template draws only the cone; its straight
// output section is not on the page. Returns lengths in mm. Lines may end
// in LF or CR LF. No console.
#pragma once

#include <cmath>
#include <string>

enum class HornShape { none, pyramidal, conical };

struct TemplateDesign {
    HornShape shape = HornShape::none;
    bool inches = false;  // the template's lengths were written in inches
    double freq = 0;      // MHz
    double H_wg = 0, E_wg = 0, H_aperture = 0, E_aperture = 0;  // pyramidal, mm
    double guide_dia = 0, mouth_dia = 0;                         // conical, mm
    double axial_length = 0;                                     // mm
    // The phase centres the menu wrote into a pyramidal horn template, in
    // wavelengths; NaN when the lines are missing.
    double E_phase_center = NAN, H_phase_center = NAN;
    bool dual_mode = false;  // a cone titled as the dual-mode feed
};

// The design, or shape none with `why` set to one line saying what is wrong
// (not a template of this program, a dish template, a missing line, a
// number out of the range of doubles or nearer 0 than the least normal one).
TemplateDesign read_template(const std::string& text, std::string& why);
