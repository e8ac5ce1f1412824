// Fuzz target: a file of readings given to `quelmir survey`, on arbitrary
// bytes: the reader of its lines, the fits of an offset and a centre-fed
// dish, the advice and the report. None may crash, hang or read past the
// end, and no figure may come out as anything but a number.
#include "survey/survey_fit.h"
#include "survey/survey_input.h"
#include "survey/survey_report.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Reading> readings;
    if (readings_from_text(text, ReadingsFile{"fuzz.txt", 800, "the large axis", least_readings}, false, readings))
        return 0;
    SurveyedDish offset{true, 800, 730, 0, readings.size(), 0};
    SurveyedDish centre{false, 0, 0, 800, readings.size(), 0};
    for (const SurveyedDish& dish : {offset, centre}) {
        SurveyFit fit;
        bool failed = dish.offset ? fit_offset(readings, {}, 800, 730, fit).has_value()
                                  : fit_centre(readings, 800, fit).has_value();
        if (failed)
            continue;
        std::ostringstream os;
        write_survey(os, dish, fit, SurveyLoss{10368, 28.915, 0.7}, UnitSystem::millimetres);
        if (os.str().find("nan") != std::string::npos || os.str().find("inf") != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
