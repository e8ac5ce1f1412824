// What a choke-ring or scalar feed's mouth and rings send back down its
// own waveguide, from the program's full-wave check of each design
// (share/feeds/reflection/ring-feeds.txt, built into the program), and what
// that makes of its launcher's return loss at the connector. The launcher
// tables match a probe into a matched guide; the feed's tube is matched
// only as well as its mouth, so the two reflections meet at the connector.
#pragma once

#include <optional>
#include <string>

// |S11| of TE11 at the design's port, dB (negative), at f0; none for a
// design the checks do not list. `kind` is "choke" or "scalar".
std::optional<double> ring_feed_reflection(const std::string& kind, const std::string& design);

// The return loss at the connector of a launcher of `launcher_dB` return
// loss ahead of a mouth reflecting `mouth_dB` (|S11|, negative): the two
// reflections in phase (worst) and against each other (best), to first
// order in each.
struct ReturnLossRange {
    double worst = 0, best = 0;  // dB
};
ReturnLossRange connector_return_loss(double launcher_dB, double mouth_dB);
