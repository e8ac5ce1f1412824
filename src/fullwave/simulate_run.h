// One run of the engine on a model: a work folder (a fresh one under
// $TMPDIR, removed after, or --keep's), the driver written into it, the
// driver run with its progress on the console's error stream, and the
// results' text read back. The stopped or failed run says why, for the
// caller to print (status 130 when stopped by Ctrl+C).
#pragma once

#include "fullwave/feed_model.h"
#include "fullwave/simulate_command_line.h"

#include <optional>
#include <string>

std::optional<SimulateRefusal> run_model(const FullWaveModel& model, const SimulateRequest& r, std::string& results);
