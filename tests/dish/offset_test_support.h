// Shared by the offset-dish tests: a console on strings, and the units
// setting put back after a test that switches it.
#pragma once

#include "shell/console.h"
#include "shell/units.h"

#include <sstream>
#include <string>

namespace offset_test {

struct Dialogue {
    explicit Dialogue(const std::string& answers) : in(answers), scope(in, out, err) {}
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ConsoleScope scope;
};

struct InchUnits {
    InchUnits() { metric = 25.4f; units = " inches "; unit_type = "English"; }
    ~InchUnits() { metric = 1.0f; units = " mm.  "; unit_type = "Metric "; }
};

inline int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace offset_test
