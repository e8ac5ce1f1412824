// The probe launcher for a builder's guide at a frequency: the table of
// its guide family and connector (launcher_table.h) scaled to the guide,
// with what the guide itself warns of (near its cut-off, a second mode
// travelling). Lengths in mm, frequencies in MHz; a guide or connector
// that no table serves is refused with the reason, for the caller to
// print as bad data.
#pragma once

#include "console/status.h"
#include "console/units.h"
#include "launchers/launcher_table.h"

#include <optional>
#include <string>
#include <vector>

struct LauncherGuide {
    GuideFamily family = GuideFamily::rectangular;
    double a = 0, b = 0;  // rectangular, inside: broad wall (H) and narrow wall (E)
    double D = 0;         // circular, inside diameter
    double size() const { return family == GuideFamily::rectangular ? a : D; }
};

// The connector: "sma" or "n" as built, or a pin of the builder's own
// (its PTFE then as the nearer table's, 50 ohms); none: SMA where its
// table serves the guide, else N. top_hat: the pin ends in a disc, from
// the top-hat tables only.
struct LauncherConnector {
    std::string name;                 // "sma", "n" or empty
    std::optional<double> pin;        // mm, a pin of the builder's own
    bool top_hat = false;
};

struct Launcher {
    std::string connector;            // as the report names it: "SMA panel jack", ...
    std::string table;                // the table's name
    double pin = 0, hole = 0;         // mm: the pin's diameter, the PTFE's (the hole in the wall)
    double probe_length = 0;          // mm, from the inside wall (to a top hat's top face)
    std::optional<double> disc, disc_thickness;  // mm, a top hat's disc at the pin's end
    double from_short = 0;            // mm, the short's inside face to the probe's axis
    double guide_wavelength = 0;      // mm, of the guide's own mode at the frequency
    double return_loss = 0;           // dB at the frequency
    std::optional<double> band_lo, band_hi;  // MHz, the 20 dB band round the frequency
    bool band_at_table_edge = false;
    double cutoff = 0;                // MHz, the guide's own mode
    std::vector<std::string> warnings;
    UnitSystem shown = UnitSystem::millimetres;  // of the lengths its text shows: the caller's
};

// The shipped tables, read once; one that does not read is left out and
// named with why in `problems`.
const std::vector<LauncherTable>& shipped_launcher_tables(std::vector<std::string>* problems = nullptr);

// The launcher for the guide at freq (MHz) in `out`, or why the tables give
// none (bad data).
Status design_launcher(const std::vector<LauncherTable>& tables, const LauncherGuide& guide, double freq,
                       const LauncherConnector& connector, Launcher& out);

// The connectors as built: pin and PTFE diameters, mm.
inline constexpr double sma_pin = 1.27, sma_ptfe = 4.10;
inline constexpr double n_pin = 3.04, n_ptfe = 10.20;
