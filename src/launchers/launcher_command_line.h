// The words of `quelmir launcher` read into a request, lengths still in
// the typed units; a usage error is returned (status 2, its line to
// print). What goes with what is checked here, the values (above zero, the
// guide and the pin) by the command.
#pragma once

#include "console/status.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct LauncherRequest {
    // "--guide-h", "--guide-e", "--guide-dia", "--pin-dia" as typed
    std::map<std::string, double> lengths;
    std::optional<double> freq;
    std::string connector;
    bool inches = false, svg = false, dxf = false, top_hat = false;
    std::string output;
    bool has(const char* n) const { return lengths.count(n) != 0; }
};

Status parse_launcher_request(const std::vector<std::string>& args, LauncherRequest& r);
