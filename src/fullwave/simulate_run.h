// One run of the engine on a model: a work folder (a fresh one under
// $TMPDIR, removed after, or --keep's), the driver written into it, the
// driver run with its progress on the console's error stream, and the
// results' text read back. The stopped or failed run says why, for the
// caller to print (status 130 when stopped by a signal). Every call on
// the system goes through console/system.h.
#pragma once

#include "fullwave/driver_script.h"
#include "fullwave/feed_model.h"
#include "fullwave/simulate_command_line.h"

#include <optional>
#include <string>

// The driver's settings for a run on `threads` (0: every core).
DriverSettings simulate_settings(int threads);

// The folder that --keep names, made or taken if it is new, empty or one
// that an earlier --keep made (it holds the program's mark); refused when
// it holds anything else, which the engine's run could overwrite.
std::optional<SimulateRefusal> prepare_kept_folder(const std::string& folder);

struct ModelRun {
    std::string results;  // the results' text
    // Empty, or why the run's figures are not final: it ended at its cap
    // of timesteps before the field's energy fell to the end criterion.
    std::string unconverged;
    // The run's seconds: set-up (everything but the two below), the
    // engine's stepping and the far field.
    double setup = 0, stepping = 0, far_field = 0;
};

std::optional<SimulateRefusal> run_model(const FullWaveModel& model, const SimulateRequest& r, ModelRun& run);
