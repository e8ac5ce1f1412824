// `quelmir simulate`: a full-wave check of a feed template. The template's
// horn is modelled in openEMS (feed_model.h, driver_script.h), run with
// its progress on the console's error stream, and its far field, phase
// centres, match and, with --fd, dish efficiencies are written beside the
// aperture model's (the pattern command's). Results are kept in a cache by
// the template and the options that change the model. Returns the exit
// status: 0; 1 for bad data, a run that failed or openEMS missing; 2 for a
// usage error; 130 when stopped by Ctrl+C.
#pragma once

#include "print/paper.h"

#include <string>
#include <vector>

// `args` are the words after "simulate"; a PDF plot is laid out for `paper`.
int simulate_command(const std::vector<std::string>& args, Paper paper);

// The lines of --help that describe the command.
extern const char* const simulate_usage;
