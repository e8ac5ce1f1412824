// `quelmir feed`: the best feed for a builder's centre-fed or offset dish
// at a frequency, from every kind the program can size, with where to put
// it, and with -o its template and companions. Writes the report to the
// console's output; a refusal is one line on its error stream. Returns the
// exit status: 0, 1 for bad data or an output that could not be written,
// 2 for a usage error.
#pragma once

#include "companions/companions.h"
#include "feeds/feed_verify.h"

#include <string>
#include <vector>

// `args` are the words after "feed"; `checker` runs --verify's full-wave
// checks (none: --verify is refused as not available).
int feed_command(const std::vector<std::string>& args, const CompanionOptions& options,
                 const FullWaveChecker* checker = nullptr);

// The lines of --help that describe the command.
extern const char* const feed_usage;
