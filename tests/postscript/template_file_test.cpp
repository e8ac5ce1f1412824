/*
 * Checks point arithmetic, the fixed lines that go into templates, and the questions asked when a
 * template file is opened. open_template is passed no stream, so each dialogue test first
 * constructs a Dialogue holding the typed answers, then reads prompts and messages back from it.
 * The fixed-line tests write to a string stream and compare the whole text, blanks included.
 */
#include "drawing/point.h"
#include "postscript/template_file.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

template <class T>
std::string text(const T& t, int digits = 6)
{
    std::ostringstream os;
    os.precision(digits);
    os << t;
    return os.str();
}

}  // namespace

TEST(Primitives, PointArithmetic)
{
    Point p = Point(1, 2) + Point(10, 20);
    EXPECT_EQ(p.xc, 11);
    EXPECT_EQ(p.yc, 22);
    p += Point(0.5, -2);
    p.xc *= 2;
    // (11 + 0.5) x 2 = 23 and 22 - 2 = 20.
    EXPECT_EQ(text(p), "(23,20)");
    EXPECT_EQ(text(Point(-56.2, 157)), "(-56.2,157)");
}

TEST(TemplateFixedLines, AsEveryTemplateCarriesThem)
{
    std::ostringstream os;
    ps_header(os, TemplateKind::horn);
    ps_header(os, TemplateKind::dish);
    ps_mm_procedure(os);
    ps_in_procedure(os);
    ps_scale_block(os);
    ps_identification(os, "");
    // The description is written between two percent signs, so an empty one leaves the bare "%%"
    // at the end.
    EXPECT_EQ(os.str(),
              "%! PostScript \n%! PostScript\n/mm { 2.834646 mul } def\n/in { 72 mul } def\n"
              "%\n% 100% scaling factors - change for printer correction\n1.0 1.0 scale \n%\n"
              " \n%\n%%\n");
}

TEST(TemplateDialogue, DropsThePendingLineThenTakesDescriptionAndName)
{
    std::string name = testing::TempDir() + "tmpl_dialogue.PS";
    Dialogue d("y\nMy 10 GHz horn\n" + name + " more\n");
    d.in.get();  // the answer "y" was taken; its line end is pending
    TemplateFile t = open_template(TemplateKind::conical);
    EXPECT_EQ(t.descriptor, "My 10 GHz horn");
    EXPECT_TRUE(t.file.is_open());
    EXPECT_EQ(d.out.str(), " Conical Horn description line: File name for Conical horn template (should be .PS ): ");
    std::string rest;
    std::getline(d.in, rest);
    EXPECT_EQ(rest, " more");  // a blank ends the name; the rest stays pending
}

TEST(TemplateDialogue, LongDescriptionIsCutAndItsRestDropped)
{
    // Once the rest of the line named a file of its own (AAA...spill.PS).
    std::string name = testing::TempDir() + "tmpl_long.PS";
    // The first line end is the pending one that gets dropped. Of the 1030 letters 1023 are kept;
    // the other 7 and "spill.PS" must go with their line, or they would be taken as the file name.
    Dialogue d("\n" + std::string(1030, 'A') + "spill.PS\n" + name + "\n");
    TemplateFile t = open_template(TemplateKind::dish);
    EXPECT_EQ(t.descriptor, std::string(1023, 'A'));
    EXPECT_EQ(t.name, name);
    EXPECT_TRUE(t.file.is_open());
}

TEST(TemplateFixedLines, ADescriptionsControlCharactersAddNoPostScript)
{
    // PostScript ends a comment at a CR: what follows it would be drawn.
    const std::string typed = "my horn\r/Helvetica findfont 30 scalefont setfont 100 400 moveto (INJECTED PS) "
                              "show\r\f\x01\x7f\tend";
    std::ostringstream os;
    ps_identification(os, typed);
    // Each control character becomes one blank, so CR, FF, 0x01 and 0x7f after "show" give four,
    // while the tab stays. The text thus remains on one comment line.
    EXPECT_EQ(os.str(), " \n%\n%my horn /Helvetica findfont 30 scalefont setfont 100 400 moveto (INJECTED PS) "
                        "show    \tend%\n");
}

TEST(TemplateDialogue, FileThatCannotBeCreatedIsReportedAndWritesAreLost)
{
    // The line ends are, in order, the pending one, an empty description and the end of the name.
    Dialogue d("\n\nno-such-folder/t.PS\n");
    TemplateFile t = open_template(TemplateKind::horn);
    EXPECT_EQ(t.descriptor, "");
    EXPECT_FALSE(t.file.is_open());
    EXPECT_EQ(d.err.str(), "Cannot open output file for output");
    t.file.stream() << "lost";  // the writer runs on; nothing happens
}
