// The `pattern` command's words: its options read into a request, checked
// for their form only (a number where one is due, options that go
// together); the lengths stay in the units they were typed in. What the
// options ask of the horn is checked once it is designed (pattern_input).
#pragma once

#include "console/status.h"
#include "console/units.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// A refusal: the one error value (console/status.h).
using PatternRefusal = Error;

constexpr int bad_usage = exit_usage;
constexpr int bad_data = exit_bad_data;

// A usage error, with the pointer to --help; bad data, as it stands.
PatternRefusal usage_refusal(const std::string& why);
PatternRefusal data_refusal(const std::string& why);

struct PatternRequest {
    std::string file;
    std::map<std::string, double> lengths;  // the dimension options, in the typed units
    std::optional<double> freq, fd, diameter;
    // The offset dish, lengths in the typed units, the aim in degrees.
    std::optional<double> focal, width, height, clearance, aim;
    bool inches = false;           // --inches: typed lengths in inches
    bool mm = false;               // --mm: typed lengths in mm, also for an inch template
    bool template_inches = false;  // the template read was written in inches: shown in inches
    bool dual_mode = false;
    bool table = false;
    std::string plot;
};

// Reads the words after "pattern" into `r`.
std::optional<PatternRefusal> parse_pattern_args(const std::vector<std::string>& args, PatternRequest& r);

// Whether a dimension option was given.
bool has(const PatternRequest& r, const char* name);

// A typed length is in the units the output shows: inches for an inch
// template unless --mm says otherwise.
inline bool typed_in_inches(const PatternRequest& r) { return r.inches || (r.template_inches && !r.mm); }

// The units the report shows its lengths in: inches for --inches or an
// inch template (--mm only says how lengths are typed), else mm. The
// menu program's own setting is not touched.
inline UnitSystem report_units(const PatternRequest& r)
{
    return r.inches || r.template_inches ? UnitSystem::english : UnitSystem::millimetres;
}
