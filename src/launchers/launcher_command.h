// `quelmir launcher`: the coax-to-waveguide probe for a builder's guide at
// a frequency, from the full-wave tables (no openEMS at run time): the
// probe's length, its distance from the short, the hole, the return loss
// and the 20 dB band, with warnings near cut-off or where a second mode
// travels; -o writes the drilling template and its companions. Writes the
// report to the console's output, a refusal as one line on its error
// stream. Returns 0, 1 for bad data or an output that could not be
// written, 2 for a usage error.
#pragma once

#include "companions/companions.h"

#include <string>
#include <vector>

// `args` are the words after "launcher".
int launcher_command(const std::vector<std::string>& args, const CompanionOptions& options);

extern const char* const launcher_usage;
