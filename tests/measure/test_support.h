// Test helpers of the measurement tasks.
//
// Puts the program in the inch state for the life of the scope and back
// in the metric state afterwards, so a test cannot leak its units setting.
#pragma once

#include "shell/units.h"

#include <string>

class InchState {
public:
    InchState()
    {
        metric = 25.4f;
        units = " inches ";
        unit_type = "English";
    }
    ~InchState()
    {
        metric = 1.0f;
        units = " mm.  ";
        unit_type = "Metric ";
    }
    InchState(const InchState&) = delete;
    InchState& operator=(const InchState&) = delete;
};

// Number of times `what` occurs in `text`.
inline int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}
