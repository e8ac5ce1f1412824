// The `simulate` command's words: its options read into a request,
// checked for their form only (a number where one is due, options that go
// together). Lengths in mm, the aim in degrees; what the options ask of
// the feed is checked once its template is read (simulate_input).
#pragma once

#include "console/status.h"
#include "fullwave/feed_model.h"

#include <optional>
#include <string>
#include <vector>

// A refusal: the one error value (console/status.h).
using SimulateRefusal = Error;

constexpr int simulate_bad_usage = exit_usage;
constexpr int simulate_bad_data = exit_bad_data;
constexpr int simulate_interrupted = exit_interrupted;

// A usage error, with the pointer to --help; bad data, as it stands.
SimulateRefusal simulate_usage_refusal(const std::string& why);
SimulateRefusal simulate_data_refusal(const std::string& why);

struct SimulateRequest {
    std::string file;
    std::optional<double> freq, fd, diameter, straight;
    std::optional<double> focal, width, height, clearance, aim;  // an offset dish, mm and degrees
    MeshDensity mesh = MeshDensity::normal;
    bool dual_mode = false;
    bool verbose = false;  // where the time went, on the error stream
    bool launcher = false; // the guide fed by its probe launcher's coax, not by its own mode
    std::string plot, keep;
    int threads = 0;
};

// Reads the words after "simulate" into `r`.
std::optional<SimulateRefusal> parse_simulate_args(const std::vector<std::string>& args, SimulateRequest& r);
