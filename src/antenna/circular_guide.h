// The modes of a circular waveguide by their cut-off wavelengths, in
// diameters of the guide: a mode travels while the free-space wavelength
// is shorter than its cut-off wavelength. These are the program's rounded
// figures (the exact ones follow from the Bessel zeros in the pattern
// code); every task's refusals and the dual-mode section rest on them.
#pragma once

inline constexpr double TE11_cutoff_diameters = 1.706;  // the guide's own mode
inline constexpr double TM01_cutoff_diameters = 1.306;  // the next: above it the guide is overmoded
inline constexpr double TM11_cutoff_diameters = 0.82;   // the dual-mode feed's second mode
inline constexpr double TE12_cutoff_diameters = 0.589;  // the dual-mode mouth's first unwanted mode

// Where a mode stands in a guide of `diameter` at `wavelength` (both in
// the same unit). A guide exactly at a mode's cut-off, or one whose
// figures are not numbers, is at_cutoff: the menu's tasks accept it both
// as carrying the mode they need and as not carrying one they must not,
// while the pattern and feed commands take a mode at its cut-off as not
// carried.
enum class ModeState { cut_off, at_cutoff, carried };

inline ModeState mode_state(double cutoff_diameters, double diameter, double wavelength)
{
    const double cutoff = cutoff_diameters * diameter;
    return cutoff < wavelength ? ModeState::cut_off : cutoff > wavelength ? ModeState::carried : ModeState::at_cutoff;
}
