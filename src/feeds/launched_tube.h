// Where a ring feed's tube is closed as built. The full-wave tables of the
// choke-ring and scalar feeds launch TE11 at a plane in the tube and close
// the tube some way behind it; what the builder puts there is a probe
// launcher, whose return loss depends on its short standing its own
// distance behind the probe. So the tube as built is closed that distance
// behind the table's launch plane, not at the table's tube end: the far
// field is the same (one mode behind the back plate), the match is the
// launcher's. Lengths in mm from the mouth.
#pragma once

#include <optional>

// The closed end behind the mouth for a probe `launch` mm behind the
// mouth in a circular tube of inside diameter `guide_dia`, at `freq` MHz,
// from the launcher tables (SMA, else N); none where no table serves.
std::optional<double> launched_tube_end(double guide_dia, double launch, double freq);
