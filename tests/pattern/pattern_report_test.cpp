// The pattern command's report in its own units: inches shown for
// --inches without the menu program's units setting being touched, so
// that nothing run after it (a menu task, the next test) is in inches.
#include "pattern/pattern_command.h"

#include "console/units.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

TEST(PatternReport, InchesAreTheReportsOwnAndTheMenusUnitsStay)
{
    Dialogue d;
    ASSERT_EQ(current_units(), UnitSystem::millimetres);
    int status = pattern_command({"--freq", "10368", "--guide-h", "0.9", "--guide-e", "0.4", "--mouth-h", "5.3",
                                  "--mouth-e", "4", "--length", "8", "--inches", "--fd", "0.4", "--diameter", "20"},
                                 Paper::a4);
    ASSERT_EQ(status, 0) << d.err.str();
    EXPECT_NE(d.out.str().find("H-plane aperture = 5.3  inches \n"), std::string::npos) << d.out.str();
    EXPECT_NE(d.out.str().find("Gain of a dish of 20  inches  diameter"), std::string::npos) << d.out.str();
    EXPECT_EQ(current_units(), UnitSystem::millimetres);
    EXPECT_EQ(unit_symbol(), std::string("mm"));
}
