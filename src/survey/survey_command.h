// `quelmir survey`: a dish measured from the builder's depth readings
// along straightedges across its rim; the fitted focal length (and an
// offset dish's clearance and tilt) with their uncertainties, the surface
// error and its loss, the focus by two tapes and the `quelmir feed` line
// for the dish. The report goes to the console's output; a refusal is one
// line on its error stream. Returns the exit status: 0, 1 for bad data or
// an output that could not be written, 2 for a usage error.
#pragma once

#include "console/status.h"
#include "survey/survey_fit.h"
#include "survey/survey_report.h"

#include <optional>
#include <string>
#include <vector>

// `args` are the words after "survey".
int survey_command(const std::vector<std::string>& args);

// The lines of --help that describe the command.
extern const char* const survey_usage;

// The readings of `depths` (and `cross`) fitted for a dish given by its
// rim's axes in mm (`large` > 0) or its diameter: for `quelmir feed
// --survey` as for the command. A refusal is returned, for the caller to
// print (a file's with its path).
struct SurveyFiles {
    std::string depths, cross;
    bool inches = false;
};
Status survey_dish(const SurveyFiles& files, SurveyedDish& dish, SurveyFit& fit);
