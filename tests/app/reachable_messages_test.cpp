// Messages that a user reaches from the menu with numbers at the edge of
// double, single or 16-bit precision, with measurements that no parabola
// fits, or with a file that cannot be made: each one is typed through to
// its message, which must stand once, on its stream, followed by what the
// task does next (the question asked again, or the end of the task), and
// every answer typed must be taken.
#include "support/dialogue.h"
#include "app/info.h"
#include "companions/companions.h"
#include "conical/conical_horn.h"
#include "dish/dish.h"
#include "dish/offset_dish.h"
#include "horn/horn.h"
#include "lens/lens.h"
#include "measure/nf_corr.h"
#include "measure/noise_sky_ground.h"
#include "measure/range.h"
#include "console/units.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

enum class Stream { out, err };

// An option routine, with or without the companions of a template.
struct Run {
    Run(void (*f)()) : plain(f) {}
    Run(void (*f)(const CompanionOptions&)) : drawing(f) {}
    void operator()() const { plain ? plain() : drawing(CompanionOptions{}); }
    void (*plain)() = nullptr;
    void (*drawing)(const CompanionOptions&) = nullptr;
};

struct Case {
    const char* name;
    Run option;
    bool inches;
    const char* typed;  // the answers after the menu key
    Stream where;
    const char* message;
    // What the stream shows right after the message; nullptr when the
    // message is the last thing the task writes there.
    const char* then;
    // The whole of the other stream, where it is pinned.
    const char* other;
};

const Case cases[] = {
    // A half-angle whose tangent is a denormal: the axial length overflows.
    {"C flare half-angle too small", conhorn, false, "10000 20 100 f 1e-320 30 n", Stream::out,
     " ERROR - flare half-angle too small for these diameters \n",
     " \n The Flare half-angle is measured from the axis to one side. \n Enter Flare half-angle in degrees: "
     "\n\n     Axial length = 69.3  mm.  ",
     ""},
    // 2.35 x 1e308 wavelengths has no finite size.
    {"W f/D out of range", imu_horn, false, "10000 y 1e308 0.5 23 40 n", Stream::out,
     " ERROR - f/D out of range \n",
     " \n Enter f/D ratio: \n    Estimated aperture diameter = 1.18 wavelengths = 35.2  mm.  ", ""},
    // Three pairs below the input cutoff end the dialogue; the last
    // aperture is so large that both modes travel at the speed of light.
    {"W modes do not slip in phase", imu_horn, false, "10000 n 1 1 1 1 1 1e10", Stream::out,
     "\n *** ERROR - aperture out of range: TE11 and TM11 do not slip in phase,"
     " no feedhorn is calculated \n",
     nullptr, ""},
    // 1e38 inches fits single precision, 2.54e39 mm does not.
    {"M aperture diameter too large in inches", nf_corr, true, "10368 15 20 5 -3 1e38 11.811", Stream::out,
     " ERROR - aperture diameter too large \n",
     "Aperture diameter in  inches : \n\n      Aperture efficiency = 55 %\n\n\n", ""},
    {"L data file cannot be created", mlens, false, "10000 300 20 22.86 10.16 50 74 60 d y no-such-folder/lens.txt",
     Stream::err, "Cannot open output file for output", nullptr, nullptr},
    {"O no parabola with a real focal length", odish, false, "10368 600 500 1e300 300", Stream::out,
     "\n\nThese measurements give no parabola with a real focal length: \nno results.", nullptr,
     "\n\n\nCurve fitting for offset reflector failed - send input data to VARQU\n"},
    // The squared depth of the first trial is beyond double range.
    {"T beyond the range of the trial fit", o_curfit, false, "10368 600 500 1e300 300 0", Stream::out,
     "\n\nThese points are beyond the range of the trial fit (no trial has a \nfinite error): no results.",
     nullptr, ""},
    // A point 5 m deep on a 600 mm dish.
    {"T no trial comes near", o_curfit, false, "10368 600 500 50 300 1 5000 150", Stream::out,
     "\nNo trial parabola comes near these points (every trial has an error of"
     " \n1000000 square mm or more): no results.",
     nullptr, ""},
    {"T large axis beyond 100 m", o_curfit, false, "10368 1e6 500 50 300 0", Stream::out,
     "\n\nThe trial fit steps the focal length by 0.1 mm and takes a large axis"
     " \nof at most 100 metres: no results.",
     nullptr, ""},
    // A count beyond 16 bits; the rest of its line goes with it.
    {"T number of points out of range", o_curfit, false, "10368 600 500 50 300 40000 20\n1 10 20", Stream::out,
     " ERROR - number out of range, please type it again \n",
     "\nNumber of additional points for curve fitting: \nDepth of dish at next point in mm.  : ", ""},
    // Going on after the warning with the small axis the longer.
    {"O small axis longer than the large", odish, false, "10368 500 600 0 50 300", Stream::out,
     "\n\nNo tilt of the dish fits a small axis longer than the large axis:"
     " \nno results for these measurements.",
     nullptr, " WARNING - Large diameter smaller than small diameter\n\n"},
    // A frequency so low that its wavelength overflows.
    {"frequency out of range", nf_corr, false, "1e-320 10368 15 20 5 -3 300", Stream::out,
     " ERROR - frequency out of range \n", "\nFrequency in MHz: \nPANFI calibration setting", ""},
};

}  // namespace

TEST(ReachableMessages, EachStandsOnceOnItsStreamAndTheTaskGoesOnAsItShould)
{
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::optional<InchUnits> inches;
        if (k.inches)
            inches.emplace();
        Dialogue d(k.typed);
        EXPECT_NO_THROW(k.option());
        const std::string shown = k.where == Stream::out ? d.out.str() : d.err.str();
        const std::string other = k.where == Stream::out ? d.err.str() : d.out.str();
        EXPECT_EQ(occurrences(shown, k.message), 1) << shown;
        if (occurrences(shown, k.message) != 1)
            continue;
        const std::string after = shown.substr(shown.find(k.message) + std::string(k.message).size());
        if (k.then) {
            EXPECT_EQ(after.substr(0, std::string(k.then).size()), k.then) << after;
        } else {
            EXPECT_EQ(after, "");
        }
        if (k.other) {
            EXPECT_EQ(other, k.other);
        }
        EXPECT_TRUE(no_nan_or_inf(d.out.str() + d.err.str()));
        std::string left;
        EXPECT_FALSE(d.in >> left) << "input left over: " << left;
    }
}
