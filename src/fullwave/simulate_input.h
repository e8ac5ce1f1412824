// The feed that `simulate` models: read once from a template of the
// program's (a horn's or cone's from the menu, or feed's choke-ring or
// scalar template, whose design is the program's own table of that name),
// its lengths in mm, then checked against what the engine here can run and
// what the dish options ask. Also what the full wave is held against: the
// horn's aperture model or the choke's or scalar feed's table. A refusal
// says why, for the caller to print.
#pragma once

#include "feeds/choke_table.h"
#include "feeds/scalar_table.h"
#include "launchers/launcher_design.h"
#include "fullwave/feed_model.h"
#include "fullwave/simulate_command_line.h"
#include "pattern/feed_analysis.h"
#include "pattern/offset_reflector.h"

#include <optional>
#include <string>

struct SimulateDesign {
    FeedGeometry geometry;
    double freq = 0;       // MHz, modelled
    std::string bytes;     // the template's
    bool inches = false;   // the template was written in inches
    // A choke-ring feed's design, its dimensions in wavelengths at the
    // template's frequency `design_freq`; its full-wave table stands where
    // a horn's aperture model would.
    const ChokeTable* choke = nullptr;
    // A scalar feed's, likewise.
    const ScalarTable* scalar = nullptr;
    double design_freq = 0;
    // The choke's or scalar feed's table, by its design's name.
    bool tabled() const { return choke || scalar; }
    // The probe launcher that feeds the model, with --launcher.
    std::optional<Launcher> launcher;
};

// The feed of the template `r.file`.
std::optional<SimulateRefusal> read_simulated_design(const SimulateRequest& r, SimulateDesign& d);

// The checks, before anything is written or run: the template's numbers
// and its frequency as pattern checks them (pattern/horn_checks.h), the
// model's own (the guide 5 % clear of its cutoff, no dimension under a
// hundredth of a wavelength), and the dish's options as pattern and feed
// check them (pattern/dish_options.h); sets the wavelength and a cone's
// straight section.
std::optional<SimulateRefusal> check_simulated_design(const SimulateRequest& r, SimulateDesign& d);

// With --launcher: the launcher of the feed's guide at the template's
// frequency (as its template prints it), put on the geometry; refused
// where no launcher table serves the guide.
std::optional<SimulateRefusal> place_simulated_launcher(const SimulateRequest& r, SimulateDesign& d);

// The model as built, before anything is written or run: at most the
// cells this command runs (40 million), counted from its mesh lines.
std::optional<SimulateRefusal> check_model_size(const FullWaveModel& model);

// What the full wave is held against: a horn's aperture model, or a choke
// or scalar feed's own table at this frequency; none where the table has
// no cuts at this frequency.
std::optional<FeedAnalysis> reference_of(const SimulateDesign& d, bool dual_mode);

// The offset dish of the request (given --focal), in mm.
OffsetReflector offset_of(const SimulateRequest& r);
