// The words of `quelmir feed` read into a request, with lengths still in
// the typed units; a usage error is returned (status 2, its line to print). The dish's
// options and the waveguide's are checked for what goes with what here,
// their values (above zero, the guide above cutoff) by the command.
#pragma once

#include "console/status.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct FeedRequest {
    std::map<std::string, double> lengths;  // "--diameter", "--focal", ... as typed
    std::optional<double> freq, fd;
    std::optional<double> aim;  // --aim, degrees: an offset dish's feed aimed there, not at the bisector
    std::optional<int> struts;  // --struts N: a centre-fed dish's feed held by N struts of --strut-width
    bool inches = false;
    bool svg = false, dxf = false;  // the template's companions for cutting machines
    std::string output;  // -o NAME
    bool verify = false;         // --verify: the best three through the full-wave check
    std::string mesh = "normal";  // --mesh: its mesh
    std::optional<int> threads;   // --threads: the engine's threads
    std::string survey;  // --survey FILE: the dish from its depth readings, with --large and --small or --diameter
    std::string cross;   // --cross FILE: with --survey of an offset dish, readings across its small axis
    bool offset() const { return lengths.count("--focal") != 0; }
    bool has(const char* name) const { return lengths.count(name) != 0; }
};

Status parse_feed_request(const std::vector<std::string>& args, FeedRequest& r);
