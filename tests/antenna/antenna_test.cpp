/*
 * Checks how an antenna's frequency, waveguide and aperture are asked for and judged. Each test
 * puts the typed answers in a Dialogue, sets the fields the method depends on, calls it, and then
 * compares the resulting fields and the text shown. Counting prompts and error lines shows how
 * often a question was repeated.
 */
#include "antenna/antenna.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const char* const out_of_range = " ERROR - frequency out of waveguide range \n";

}  // namespace

TEST(GetFreq, WavelengthInMillimetresFromTheProgramsSpeedOfLight)
{
    Dialogue d("10368\n");
    Antenna a;
    a.get_freq();
    EXPECT_EQ(a.freq, 10368);
    // Metres per second divided by kilohertz gives millimetres: 10368 MHz is 10368000 kHz, hence
    // about 28.915 mm.
    EXPECT_DOUBLE_EQ(a.wavelength, 299792456.0 / 10368000.0);
    EXPECT_EQ(d.out.str(), "\nFrequency in MHz: ");
}

TEST(GetFreq, RefusesFrequenciesWithoutAWavelength)
{
    // 0 and -5 have no wavelength, 1e-310 makes it overflow, and 1e308 itself overflows when
    // multiplied by 1000. Four refusals and the accepted 2304 make five prompts.
    Dialogue d("0 -5 1e-310 1e308 2304\n");
    Antenna a;
    a.get_freq();
    EXPECT_EQ(a.freq, 2304);
    EXPECT_EQ(occurrences(d.out.str(), " ERROR - "), 4);
    EXPECT_EQ(occurrences(d.out.str(), "\nFrequency in MHz: "), 5);
}

TEST(GetWg, AcceptsExactlyTheRangeOfTheDominantMode)
{
    // At 10368 MHz the wavelength is about 28.915 mm.
    const double lambda = 299792456.0 / 10368000.0;
    // The accepted H dimensions run from lambda / 2, about 14.46 mm, to lambda / 0.98, about 29.51
    // mm, both ends included; 14.0 and 30.0 fall just outside.
    struct Case {
        double h;
        bool accepted;
    } cases[] = {
        {22.86, true}, {14.0, false}, {30.0, false}, {lambda / 2.0, true}, {lambda / 0.98, true},
    };
    for (const Case& k : cases) {
        std::ostringstream typed;
        // Seventeen significant digits bring a double back unchanged, so the two limit values are
        // tested exactly and not a rounding step away.
        typed.precision(17);
        typed << k.h << " 10.16\n";
        // The second pair answers the repeated question after a refusal; an accepted first pair
        // leaves it unread.
        Dialogue d(typed.str() + "22.86 10.16\n");
        Antenna a;
        a.wavelength = lambda;
        a.get_wg();
        EXPECT_EQ(a.bad, 0) << k.h;
        EXPECT_EQ(a.H_wg, k.accepted ? k.h : 22.86) << k.h;
        EXPECT_EQ(occurrences(d.out.str(), out_of_range), k.accepted ? 0 : 1) << k.h;
    }
}

TEST(GetWg, ShowsTheSketchAndGivesUpAfterThreeRejections)
{
    // 14 mm is below half the wavelength, so three pairs are refused. The valid fourth pair must
    // stay unasked, which the prompt counts of 3 prove.
    Dialogue d("14 10 14 10 14 10 22.86 10.16\n");
    Antenna a;
    a.wavelength = 299792456.0 / 10368000.0;
    a.get_wg();
    EXPECT_EQ(a.bad, 4);
    const std::string& s = d.out.str();
    // Searching backwards from position 0 can match only at the very start, so the sketch must
    // come before any question.
    EXPECT_EQ(s.rfind("         ____________     \n", 0), 0u);
    EXPECT_NE(s.find("E = 10.16 mm. = 0.4 in. \n\n"), std::string::npos);
    EXPECT_EQ(occurrences(s, out_of_range), 3);
    EXPECT_EQ(occurrences(s, "\nEnter H-plane inside dimension of waveguide in  mm.  : "), 3);
    EXPECT_EQ(occurrences(s, "\nEnter E-plane inside dimension of waveguide in  mm.  : "), 3);
}

TEST(GetWg, InchesAreHeldInMillimetres)
{
    InchUnits inches;
    Dialogue d("0.9 0.4\n");
    Antenna a;
    a.wavelength = 299792456.0 / 10368000.0;
    a.get_wg();
    EXPECT_EQ(a.bad, 0);
    // The factor is single precision widened to double, so 0.9 inches is held as slightly less
    // than 22.86 mm.
    EXPECT_EQ(a.H_wg, 0.9 * static_cast<double>(25.4f));
    EXPECT_NE(d.out.str().find("waveguide in  inches : "), std::string::npos);
}

TEST(CheckAperture, WaveguideWiderThanTheMouthStopsTheHorn)
{
    Dialogue d("");
    Antenna a;
    a.H_wg = 22.86;
    // Equal widths are still allowed. The first call must print nothing, so the exact text
    // compared at the end comes from the second call alone.
    a.H_aperture = 22.86;
    a.bad = 0;
    a.check_aperture();
    EXPECT_EQ(a.bad, 0);
    EXPECT_EQ(d.out.str(), "");
    a.H_aperture = 16.5;
    a.check_aperture();
    EXPECT_EQ(a.bad, 4);
    EXPECT_EQ(d.out.str(),
              "\n\n *** ERROR - waveguide H dimension larger than horn aperture \n\n"
              " *** Probably can't use a rectangular feedhorn for this f/D and waveguide.\n");
}
