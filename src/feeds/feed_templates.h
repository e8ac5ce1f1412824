// `quelmir feed -o NAME`: the chosen feed's template and its companions,
// through the writers the menu uses, so that a horn the command sizes is
// the file the menu writes for those dimensions (H/E for a pyramidal horn,
// C for a cone, W for the dual-mode feed), and the choke-ring feed's own.
// The report's facts for the builder (the dimensions, where the feed goes
// and its aim) go on the first page as its notes, which the PDF prints
// beside the parts; a horn's title gives the gain that `pattern` finds
// for it, the directivity of the aperture model. Its lengths are shown in
// `shown`, the command's (the run's setting is not read). `sheet` is the choke-ring
// feed's sheet thickness, mm (its design's walls when 0). Returns false when the
// template could not be written or there is none for the kind (the reason
// is on the console's error stream).
#pragma once

#include "companions/companions.h"
#include "feeds/candidates.h"

#include <string>
#include <vector>

bool write_feed_template(const Candidate& chosen, double freq, const std::string& name, const std::string& descriptor,
                         const CompanionOptions& options, UnitSystem shown,
                         const std::vector<std::string>& facts = {}, double sheet = 0);
