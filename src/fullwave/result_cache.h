// The results of full-wave runs kept for the next run of the same model,
// one file an entry in $XDG_CACHE_HOME/quelmir/simulate (or
// ~/.cache/quelmir/simulate), named by a digest of the driver's text with
// the threads left out: the model and every step run on it, so that any
// change to either names another entry, and the same check with another
// dish takes no new run. An entry opens with a line that gives the
// program's version and a checksum of the results under it; an entry of
// another version, a damaged one, a link or another's file is no result.
// The files go through the system's calls (console/system.h).
#pragma once

#include "console/status.h"

#include <optional>
#include <string>

// 32 hexadecimal digits.
std::string cache_key(const std::string& driver_text);

// The cache's folder, made with only the user's access; empty when it
// cannot be made or is not the user's own (a link, another's). The
// temporary names under which earlier versions wrote an entry
// ("KEY.txt.XXXXXX"), which a kill could leave, are cleared from it.
std::string cache_folder();

// The entry's text for a run's results, and the results of an entry's
// text in `results` (untouched, and why, when it is of another version or
// damaged).
std::string cache_entry(const std::string& results);
Status entry_results(const std::string& entry, std::string& results);

// The results kept under `path` in `results`; untouched when there are
// none. An entry that stands there but is no result is removed, and the
// Error says why.
Status cached_results(const std::string& path, std::optional<std::string>& results);

// Keeps the results under `path` (a link there is replaced, never written
// through); false when they could not be written.
bool keep_results(const std::string& path, const std::string& results);
