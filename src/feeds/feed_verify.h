// `feed --verify`: the three best candidates, each written as its template
// into a work folder of the program's own and put through the program's
// full-wave check (`quelmir simulate` at the normal mesh unless --mesh, its
// results cache read first), then ranked again by the full-wave aperture
// efficiency with the model's figure beside it. The check is handed in by
// the program's top, since the full-wave folder builds on this one.
#pragma once

#include "companions/companions.h"
#include "feeds/candidates.h"
#include "feeds/feed_dish.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct FullWaveChecker {
    // Whether openEMS can run here.
    std::function<bool()> available;
    // simulate run with these words: its exit status, its report in `report`.
    std::function<int(const std::vector<std::string>& words, std::string& report)> run;
};

// The install line shown when openEMS is missing.
extern const char* const openems_install_line;

// The full-wave aperture efficiency in a report of simulate, or a negative
// number when the report has none.
double full_wave_efficiency(const std::string& report);

// Writes the re-ranked table to `os`, progress to `progress`; `threads`
// 0 leaves the engine's threads to simulate; each feed's template is
// written with its lengths in `shown`, as -o writes it. Returns the
// exit status (0; 1 when no check could be run).
int verify_candidates(std::ostream& os, std::ostream& progress, const std::vector<Candidate>& all,
                      const FeedDish& dish, double freq, const std::string& mesh, int threads, const FullWaveChecker& check,
                      const CompanionOptions& options, UnitSystem shown);
