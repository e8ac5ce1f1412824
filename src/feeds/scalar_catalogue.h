// The scalar feeds the program carries (embedded_files.h) and the
// candidate they make for a dish: each design lit on the dish where it
// lights it best and the best of them offered, never a blend of two
// designs, whose figures do not interpolate. Lengths in mm.
#pragma once

#include "antenna/built_feed.h"
#include "feeds/candidates.h"
#include "feeds/feed_dish.h"
#include "feeds/scalar_table.h"

#include <string>
#include <vector>

// Every built-in table, read once; a table that does not read is left out
// and named with why in `problems`.
const std::vector<ScalarTable>& shipped_scalars(std::vector<std::string>* problems = nullptr);

// The dishes the designs are for: a centre-fed f/D, or an offset dish's
// equivalent, in this range.
inline constexpr double scalar_least_f_over_D = 0.5, scalar_most_f_over_D = 0.9;

// The best design on this dish, or a candidate that says why none serves.
Candidate scalar_candidate(const FeedDish& dish, double wavelength, const Waveguide& guide,
                           const std::vector<ScalarTable>& tables, bool inches);

// A design built for `freq` MHz: its lengths in mm.
BuiltFeed built_scalar(const ScalarDesign& design, double freq);
