// The dish and the waveguide that `quelmir feed` is asked about, from the
// request's lengths (typed in mm or inches) into mm, and checked against
// what the feeds here can be sized for. A refusal says why, for the caller
// to print as bad data.
#pragma once

#include "console/status.h"

#include "feeds/candidates.h"
#include "feeds/feed_command_line.h"
#include "feeds/feed_dish.h"
#include "survey/survey_report.h"

#include <optional>
#include <string>

Status read_dish(const FeedRequest& r, double wavelength, FeedDish& dish, Waveguide& guide);

// --survey FILE: the dish fitted to the readings, put into the request as
// the options that the survey's feed line gives (--focal, --width and
// --clearance, or --fd beside the --diameter).
Status read_survey(FeedRequest& r, SurveyedDish& dish, SurveyFit& fit);
