// Coax-to-waveguide probe launchers from full-wave tables
// (share/launchers/FAMILY-CONNECTOR.txt, built into the program). A table
// holds the complex reflection at the connector, referred to the plane of
// the guide's inside wall, for a grid of pin diameters d, probe lengths L
// and distances s from the short to the probe's axis, over a band of
// frequencies. Every length is over the guide's size (the broad wall a of
// a rectangular guide, the diameter D of a circular one) and the frequency
// is a/lambda (D/lambda), so one table serves every band. A top-hat table
// (FAMILY-CONNECTOR-hat.txt) holds a pin ending in a disc as wide as the
// PTFE, a fixed fraction of its diameter thick, L then measured to the
// disc's top face. Pure computation; a bad table is refused with the reason.
#pragma once

#include "console/status.h"

#include <complex>
#include <optional>
#include <string>
#include <vector>

enum class GuideFamily { rectangular, circular };

struct LauncherTable {
    std::string name;                 // "rect-sma"
    GuideFamily family = GuideFamily::rectangular;
    std::string connector;            // "sma", "n"
    double ptfe_over_pin = 0;         // the PTFE's diameter over the pin's
    double b_over_a = 0;              // rectangular: the modelled guide's
    double disc_over_pin = 0;         // top hat: the disc's diameter over the pin's; 0 a plain pin
    double disc_thickness = 0;        // top hat: the disc's thickness over its diameter
    bool top_hat() const { return disc_over_pin > 0; }
    std::vector<double> d, L, s, f;   // the axes, rising
    std::vector<std::complex<double>> s11;  // [d][L][s][f]
    std::vector<double> log_d;        // log of d, the axis the pin is interpolated on
    // [d][L][s]: a row whose run ended before its field had died away (a
    // thick, long probe close to the short rings on past the engine's step
    // limit), seen as a reflection above 1 that no passive launcher gives.
    std::vector<char> unsure;

    // Interpolated (Lagrange through three neighbouring pin diameters in
    // log d, four neighbours in L, s and f); the point must lie inside.
    std::complex<double> at(double d_, double L_, double s_, double f_) const;
    // dB; minus infinity (no match) where the interpolation leans on an
    // unsure row, so that no design is taken from one.
    double return_loss(double d_, double L_, double s_, double f_) const;
    bool leans_on_unsure(double d_, double L_, double s_) const;
    bool inside_f(double f_) const;
    // Within `beyond` (3 %) of the end diameters counts as inside.
    bool inside_d(double d_, double beyond = 0.03) const;
};

// `name` is the table's file name without .txt; the table read into
// `table`, or why it does not read (bad data).
Status read_launcher_table(const std::string& name, const std::string& text, LauncherTable& table);

// Return loss the band is measured by, dB.
inline constexpr double launcher_good_return_loss = 20.0;

// A design from a table, lengths over the guide's size at the frequency
// x0 (a/lambda0 or D/lambda0): the widest band of 20 dB return loss
// centred on x0, the larger return loss at x0 between equal bands; the
// search runs over L and s at 0.01, then at 0.001 round the best, with the
// pin clear of the far wall (L up to 0.8 b) and the PTFE's hole clear of
// the short (s at least its radius + 0.02).
struct LauncherDesign {
    double L = 0, s = 0;
    double return_loss = 0;                   // dB at x0
    std::optional<double> band_lo, band_hi;   // f/f0 of the 20 dB band round x0
    bool band_at_table_edge = false;          // the band runs on past the table
};

LauncherDesign best_launcher(const LauncherTable& t, double d, double x0);
