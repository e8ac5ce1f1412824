// The comment lines of a template that carry the horn it was drawn for.
// The writers start those lines with these keys and the template reader
// finds the horn by them, so each key is written here once: a change to a
// key changes both sides.
#pragma once

namespace template_line {

inline constexpr const char* header = "%! PostScript";

// "% Template for 20 dBi pyramidal horn for 10368 MHz", and the cone's.
inline constexpr const char* title = "% Template for ";
inline constexpr const char* pyramidal_title = " pyramidal horn for ";
inline constexpr const char* conical_title = " conical horn for ";
// The command's dual-mode feed: a cone too, its straight section W's.
inline constexpr const char* dual_mode_title = " dual-mode conical horn for ";
inline constexpr const char* horn_title = " horn for ";
// "% template for 600 mm. parabolic dish": the dish's, lower case.
inline constexpr const char* dish_title = "% template for ";
inline constexpr const char* dish_title_end = " parabolic dish";

// Pyramidal horn (H, E, F).
inline constexpr const char* horn_axial_length = "%   Axial length of horn is ";
inline constexpr const char* H_aperture = "%   H-plane aperture of horn is ";
inline constexpr const char* E_aperture = "%   E-plane aperture of horn is ";
inline constexpr const char* H_phase_center = "%   H-Plane phase center is ";
inline constexpr const char* E_phase_center = "%   E-Plane phase center is ";
inline constexpr const char* waveguide_size = "% Waveguide size is ";
inline constexpr const char* waveguide_by = " x ";

// Conical horn (C, G, W).
inline constexpr const char* guide_diameter = "% Circular waveguide diameter = ";
inline constexpr const char* mouth_diameter = "% Conical horn aperture diameter = ";
inline constexpr const char* cone_axial_length = "% Axial length = ";

}  // namespace template_line
