// `quelmir pattern`: the far field of a horn read from one of the program's
// templates or given by its dimensions, its beamwidths, directivity and
// phase centres, and with --fd how it lights a centre-fed dish. Writes the
// summary (or with --table the pattern's columns) to the console's output
// and an optional PostScript plot, written whole or not at all; a refusal
// is one line on the console's error stream. Returns the exit status: 0,
// 1 for bad data (nothing written) or when the output or the plot could
// not be written, 2 for a usage error.
#pragma once

#include "pattern/sampled_feed.h"
#include "print/paper.h"

#include <string>
#include <vector>

// `args` are the words after "pattern"; a PDF plot is laid out for `paper`;
// `sampled` reads the templates of feeds known by their sampled far field.
int pattern_command(const std::vector<std::string>& args, Paper paper, const SampledFeedReader& sampled = {});

// The lines of --help that describe the command.
extern const char* const pattern_usage;
