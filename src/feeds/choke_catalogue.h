// The choke-ring designs the program carries (embedded_files.h), and the
// choice among them for a dish: never a blend of two designs, whose
// figures do not interpolate, but the one whose table lights a centre-fed
// dish of this f/D best, when it reaches 75 %.
#pragma once

#include "antenna/built_feed.h"
#include "feeds/choke_table.h"

#include <string>
#include <vector>

// Every built-in table, read once; a table that does not read is left out
// and named with why in `problems`.
const std::vector<ChokeTable>& shipped_chokes(std::vector<std::string>* problems = nullptr);

// Below this no choke design is offered for an f/D.
inline constexpr double choke_least_efficiency = 0.75;

struct ChokeChoice {
    const ChokeTable* table = nullptr;  // null when there are no tables
    ChokeFit fit;                       // at f/f0 = 1, lengths in wavelengths
    bool fits() const { return table && fit.dish.aperture >= choke_least_efficiency; }
};
ChokeChoice choose_choke(const std::vector<ChokeTable>& tables, double f_over_D);

// A design built for `freq` MHz: its lengths in mm.
BuiltFeed built_choke(const ChokeDesign& design, double freq);
