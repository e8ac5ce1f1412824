// What `quelmir feed` writes: the dish, the table of candidates by
// aperture efficiency with those that cannot serve and why, and the
// chosen design in full with where to put it. Lengths in the units the
// caller gives (the command's, not the run's setting); writes to the
// stream it is given.
#pragma once

#include "console/units.h"
#include "feeds/candidates.h"
#include "feeds/feed_dish.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

void write_dish(std::ostream& os, const FeedDish& dish, double freq, bool clearance_from_rim, UnitSystem shown);
void write_candidates(std::ostream& os, const std::vector<Candidate>& all, const FeedDish& dish, UnitSystem shown);
void write_chosen(std::ostream& os, const Candidate& chosen, const FeedDish& dish, double freq, UnitSystem shown);

// The chosen feed's probe launcher for its guide at the frequency (part of
// write_chosen), or why the tables give none.
void write_feed_launcher(std::ostream& os, const Candidate& chosen, double freq, UnitSystem shown);

// A choke-ring or scalar feed's tube closed behind its probe by its
// launcher's distance from the short, mm behind the mouth; none for
// another feed or where the tables give no launcher.
std::optional<double> launched_closed_end(const Candidate& chosen, double freq);
// Where the chosen feed goes, in lengths a builder measures: the report's
// sentences, which the template's page repeats.
std::vector<std::string> placing_lines(const Candidate& chosen, const FeedDish& dish, UnitSystem shown);
