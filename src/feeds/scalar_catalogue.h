// The scalar feeds the program carries (embedded_files.h), the dishes
// they are for and their lengths as built, in mm (the candidate they make
// for a dish is sized with the choke-ring feeds', feeds/candidates.h).
#pragma once

#include "antenna/built_feed.h"
#include "feeds/scalar_table.h"

#include <string>
#include <vector>

// Every built-in table, read once; a table that does not read is left out
// and named with why in `problems`.
const std::vector<ScalarTable>& shipped_scalars(std::vector<std::string>* problems = nullptr);

// The dishes the designs are for: a centre-fed f/D, or an offset dish's
// equivalent, in this range.
inline constexpr double scalar_least_f_over_D = 0.5, scalar_most_f_over_D = 0.9;

// A design built for `freq` MHz: its lengths in mm.
BuiltFeed built_scalar(const ScalarDesign& design, double freq);
