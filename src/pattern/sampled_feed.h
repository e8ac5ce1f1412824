// A feed that a template names but no aperture of this folder describes,
// such as the choke-ring feed, whose far field is sampled from full-wave
// tables kept by a folder above this one: its name, its dimensions as the
// summary lists them and its far field at the template's frequency. The
// pattern command takes a reader of such templates from its caller.
// Lengths in mm, the frequency in MHz.
#pragma once

#include "pattern/feed_pattern.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SampledFeed {
    std::string kind;                                     // "choke-ring feed"
    std::string design;                                   // "h0375", as the title names it
    std::vector<std::pair<std::string, double>> lengths;  // "Waveguide inside diameter", mm
    double freq = 0;
    FeedPattern pattern;   // the phase referred to the mouth
    std::string source;    // where the far field comes from, for the summary
};

// The feed a template's text describes, or none when it names no such
// feed (then the template is judged as a horn's).
using SampledFeedReader = std::function<std::optional<SampledFeed>(const std::string& text)>;
