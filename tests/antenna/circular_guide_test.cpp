// A mode's standing in a circular guide, the one check every task and
// command makes: exactly at cut-off is a state of its own, which the menu
// accepts both ways and the pattern command refuses (its refusal below).
#include "antenna/circular_guide.h"

#include "antenna/constants.h"
#include "pattern/pattern_command.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

TEST(CircularGuide, ModeStateEachSideOfCutoffAndAtIt)
{
    struct Case {
        double ratio, diameter, wavelength;
        ModeState expected;
    } cases[] = {
        {TE11_cutoff_diameters, 20, 34.2, ModeState::cut_off},  // cut off at 34.12 mm
        {TE11_cutoff_diameters, 20, TE11_cutoff_diameters * 20, ModeState::at_cutoff},
        {TE11_cutoff_diameters, 20, 34.1, ModeState::carried},
        {TM11_cutoff_diameters, 40, TM11_cutoff_diameters * 40, ModeState::at_cutoff},
        {TM11_cutoff_diameters, 40, 32.7, ModeState::carried},
        {TE12_cutoff_diameters, 40, 29.98, ModeState::cut_off},
        {TE11_cutoff_diameters, std::nan(""), 30, ModeState::at_cutoff},
    };
    for (const Case& k : cases)
        EXPECT_EQ(mode_state(k.ratio, k.diameter, k.wavelength), k.expected) << k.ratio << " " << k.diameter;
}

TEST(CircularGuide, PatternRefusesAGuideExactlyAtTE11Cutoff)
{
    // At 10001 MHz a guide of this many mm has its TE11 cut-off at the
    // wavelength to the last bit.
    const char* const at = "17.571071497774021";
    ASSERT_EQ(TE11_cutoff_diameters * std::strtod(at, nullptr), c / (10001 * 1000.0));
    auto run = [](const char* dia) {
        Dialogue d;
        int status = pattern_command({"--freq", "10001", "--guide-dia", dia, "--mouth-dia", "100", "--length", "150",
                                      "--table"},
                                     Paper::a4);
        return std::make_pair(status, d.err.str());
    };
    auto refused = run(at);
    EXPECT_EQ(refused.first, 1);
    EXPECT_NE(refused.second.find("below cutoff"), std::string::npos) << refused.second;
    EXPECT_EQ(run("17.571071497774025").first, 0);
}
