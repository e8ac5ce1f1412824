// A builder's file of depth readings, read into millimetres: each line a
// position along the straightedge and the depth from it to the surface
// (blank lines and '#' comments allowed), the positions on the dish (0 to
// the span, and half a percent of it past either end for the rounding of
// a reading taken at the rim).
// A refusal names the file (and its path) and the line, for the caller to
// print.
#pragma once

#include "console/status.h"
#include "survey/survey_fit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ReadingsFile {
    std::string name;         // as the builder gave it
    double span = 0;          // mm: the positions run from 0 to it
    std::string along;        // "the large axis", "the small axis", "the diameter"
    std::size_t least = least_readings;
};

// `inches`: the file's numbers are inches.
Status read_readings(const ReadingsFile& file, bool inches, std::vector<Reading>& readings);

// The same from the file's text, once read.
Status readings_from_text(const std::string& text, const ReadingsFile& file, bool inches,
                          std::vector<Reading>& readings);
