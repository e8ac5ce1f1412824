/*
 * Feeds typed answers to the horn's dialogue methods and compares the stored dimensions and the
 * printed text. A Dialogue takes the input and holds the output, so it is set up before lookup or
 * horn_dimensions runs. Lengths are stored in millimetres whichever unit is shown, and a changed
 * space or newline in a prompt fails here.
 */
#include "horn/horn.h"

#include "horn/test_support.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

namespace {

const char* const gain_prompt = "\nEnter desired gain of horn in dB: ";
const char* const range_message = "Gain must be between 10 and 25 dB";

}  // namespace

TEST(HornLookup, GainBoundsAndWholeDecibels)
{
    // 20.9 must give the dimensions of 20, so the fraction is dropped, not rounded. The range
    // check sees the number as typed: 25.1 is refused although it would cut down to an allowed 25.
    struct Case {
        const char* typed;
        int refusals;
        double length, H_aperture, E_aperture;  // mm
        const char* block;
    } cases[] = {
        {"20\n", 0, 150.35886516388183, 135.17839520313333, 100.13321552694133,
         "150.4  mm.  \n   H-plane aperture of horn is 135.2  mm.  \n"
         "   E-plane aperture of horn is 100.1  mm.  "},
        {"20.9\n", 0, 150.35886516388183, 135.17839520313333, 100.13321552694133, nullptr},
        {"9.9\n25.1\n10\n", 2, 2.31321334335738, 42.7471639164439, 31.66490452249096,
         "2.313  mm.  \n   H-plane aperture of horn is 42.75  mm.  \n"
         "   E-plane aperture of horn is 31.66  mm.  "},
        {"25\n", 0, 529.1475420598483, 240.38495128324396, 178.06483129280724, nullptr},
    };
    for (const Case& k : cases) {
        Horn h = wr90_horn();
        Dialogue d(k.typed);
        h.lookup();
        EXPECT_NEAR(h.axial_length, k.length, 1e-9) << k.typed;
        EXPECT_NEAR(h.H_aperture, k.H_aperture, 1e-9) << k.typed;
        EXPECT_NEAR(h.E_aperture, k.E_aperture, 1e-9) << k.typed;
        EXPECT_EQ(h.bad, 0);
        std::string want;
        // The message ends without a newline, because the prompt that follows it starts with one.
        for (int i = 0; i < k.refusals; ++i)
            want += std::string(gain_prompt) + range_message;
        want += std::string(gain_prompt) + "\n CALCULATED HORN DIMENSIONS: \n\n"
                "   Axial length of horn is ";
        if (k.block) {
            EXPECT_EQ(d.out.str(), want + k.block) << k.typed;
        } else {
            EXPECT_EQ(d.out.str().substr(0, want.size()), want) << k.typed;
        }
        // The stream is left at four significant digits, the setting that prints 150.3589 as 150.4
        // and 2.31321 as 2.313.
        EXPECT_EQ(d.out.precision(), 4);
    }
}

TEST(HornLookup, DimensionBlockInInches)
{
    InchUnits inches;
    Horn h = wr90_horn();
    Dialogue d("20\n");
    h.lookup();
    // Only the printout is converted: 150.3589 mm over 25.4 prints as 5.92.
    EXPECT_NEAR(h.axial_length, 150.35886516388183, 1e-9);
    EXPECT_EQ(d.out.str(), std::string(gain_prompt) + "\n CALCULATED HORN DIMENSIONS: \n"
              "\n   Axial length of horn is 5.92  inches "
              "\n   H-plane aperture of horn is 5.322  inches "
              "\n   E-plane aperture of horn is 3.942  inches ");
}

TEST(HornSimpleGain, ApertureGain)
{
    Horn h = wr90_20dB_horn();
    h.simple_gain();
    EXPECT_NEAR(h.simplegain, 20.764465, 1e-6);
}

TEST(HornDimensions, AsksAllThreeAndRefusesNoSize)
{
    Horn h = wr90_horn();
    // 0 and -5 both answer the H-plane question, which is repeated until 135.2 arrives; the length
    // already taken is not asked again.
    Dialogue d("150 0 -5 135.2\n100\n");
    h.horn_dimensions();
    EXPECT_EQ(h.axial_length, 150);
    EXPECT_EQ(h.H_aperture, 135.2);
    EXPECT_EQ(h.E_aperture, 100);
    const std::string refusal = " ERROR - dimension must be greater than zero \n";
    EXPECT_EQ(d.out.str(), "\nENTER DESIRED PHYSICAL DIMENSIONS OF HORN: "
                           "\nEnter axial length of horn in  mm.  : "
                           "\nEnter H-plane aperture of horn in  mm.  : " + refusal +
                           "\nEnter H-plane aperture of horn in  mm.  : " + refusal +
                           "\nEnter H-plane aperture of horn in  mm.  : "
                           "\nEnter E-plane aperture of horn in  mm.  : ");
}

// A template cannot draw beyond 1e30 mm, and single precision holds no
// normal length below about 1.2e-38 mm.
TEST(HornDimensions, RefusesWhatTheTemplateOrThePhaseCentresCannotCarry)
{
    Horn h = wr90_horn();
    // 2e30 and 1e-39 are refused for the length, then 1e30 is taken, so the upper limit itself is
    // allowed. 1e-39 is above zero and so draws the range message, not the one about zero.
    Dialogue d("2e30 1e-39 1e30 1.2e-38 50\n");
    h.horn_dimensions();
    EXPECT_EQ(h.axial_length, 1e30);
    EXPECT_EQ(h.H_aperture, 1.2e-38);
    EXPECT_EQ(h.E_aperture, 50);
    const std::string refusal = " ERROR - dimension out of range \n";
    EXPECT_EQ(d.out.str(), "\nENTER DESIRED PHYSICAL DIMENSIONS OF HORN: "
                           "\nEnter axial length of horn in  mm.  : " + refusal +
                           "\nEnter axial length of horn in  mm.  : " + refusal +
                           "\nEnter axial length of horn in  mm.  : "
                           "\nEnter H-plane aperture of horn in  mm.  : "
                           "\nEnter E-plane aperture of horn in  mm.  : ");
}

TEST(HornDimensions, TypedInInchesHeldInMillimetres)
{
    InchUnits inches;
    Horn h = wr90_horn();
    Dialogue d("6 5.3 4\n");
    h.horn_dimensions();
    // The factor is 25.4 rounded to single precision, and exact equality holds the code to it: 6
    // inches become 152.3999977 mm, not 152.4.
    EXPECT_EQ(h.axial_length, 6 * 25.399999618530273);
    EXPECT_EQ(h.H_aperture, 5.3 * 25.399999618530273);
    EXPECT_EQ(h.E_aperture, 4 * 25.399999618530273);
    EXPECT_NE(d.out.str().find("\nEnter axial length of horn in  inches : "), std::string::npos);
}

TEST(HornDimensions, NarrowMouthAccepted)
{
    Horn h = wr90_horn();
    // Both mouth sizes are below those of the guide, 22.86 by 10.16 mm, so the horn narrows
    // towards its mouth.
    Dialogue d("100 15 8\n");
    h.horn_dimensions();
    EXPECT_EQ(h.H_aperture, 15);
    EXPECT_EQ(d.out.str().find("ERROR"), std::string::npos);
}
