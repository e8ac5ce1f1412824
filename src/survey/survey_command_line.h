// The words of `quelmir survey` read into a request, lengths still in the
// typed units; a usage error is returned (status 2, its line to print). What goes with
// what is checked here, the values (above zero, the axes' order) by the
// command.
#pragma once

#include "console/status.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct SurveyRequest {
    std::map<std::string, double> lengths;  // "--large", "--small", "--diameter" as typed
    std::string depths, cross;              // the files of readings
    std::optional<double> freq;             // MHz
    std::optional<double> efficiency;       // %
    bool inches = false;
    bool offset() const { return lengths.count("--large") != 0; }
    bool has(const char* name) const { return lengths.count(name) != 0; }
};

Status parse_survey_request(const std::vector<std::string>& args, SurveyRequest& r);
