// Test helper of the measurement tasks: one run of a task on typed answers,
// with the console text it wrote and the digit setting it left.
#pragma once

#include "antenna/antenna.h"
#include "support/dialogue.h"

#include <ios>
#include <string>

struct TaskRun {
    Antenna a;
    std::string out;
    std::streamsize digits = 0;

    // `wavelength` in mm, as get_freq would have left it.
    TaskRun(void (Antenna::*task)(), double wavelength, const std::string& answers)
    {
        Dialogue d(answers);
        a.wavelength = wavelength;
        (a.*task)();
        out = d.out.str();
        digits = d.out.precision();
    }
};
