// `quelmir survey` as a builder runs it, on files of readings taken on
// known dishes (surveyed_dish.h): the printed `quelmir feed` line is run and
// must be accepted, `feed --survey` designs the same feed, inches read and
// shown, the refusals name the file and the line, and the manual describes
// every option.
#include "survey/surveyed_dish.h"

#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Each reading becomes a line of position, tab and depth, both divided by `unit`: with 25.4,
// readings in mm are written as inches. `head` goes in front as it stands, so a test can add
// comment lines or odd line ends.
void write_readings(const std::string& path, const std::vector<Reading>& readings, double unit = 1,
                    const std::string& head = "")
{
    std::ofstream f(path, std::ios::binary);
    f << head;
    // Six digits, the stream's default, would round 1234.5678 to 1234.57. Ten keep the file from
    // adding an error of its own to checks as close as 0.05 mm.
    f.precision(10);
    for (const Reading& r : readings)
        f << r.position / unit << "\t" << r.depth / unit << "\n";
}

// The words after "quelmir feed" on the report's feed line.
std::string feed_line(const std::string& out)
{
    std::smatch m;
    // The line must be indented by two spaces and end in a newline. The capture starts at "feed",
    // so the result can go straight to run_quelmir, which puts the program's name in front.
    if (std::regex_search(out, m, std::regex("\n  quelmir (feed [^\n]*)\n")))
        return m[1];
    // ASSERT and FAIL return void and cannot be used in a function that gives a value, so the
    // failure is recorded and a bare "feed" lets the caller go on.
    ADD_FAILURE() << "no feed line in\n" << out;
    return "feed";
}

// The number printed as "`before` = number ". `before` becomes part of a regular expression, so a
// label with brackets or a plus sign would need escapes. The space after the number is required
// too.
double figure(const std::string& out, const std::string& before)
{
    std::smatch m;
    if (std::regex_search(out, m, std::regex(before + " = ([-0-9.]+) ")))
        return std::stod(m[1]);
    ADD_FAILURE() << before << " not in\n" << out;
    return 0;
}

// From the heading of the feeds on: what feed reports of the dish.
std::string feeds_part(const std::string& out) { return out.substr(std::min(out.find("\nFEEDS FOR"), out.size())); }

// The dish is known beforehand, so the report can be checked against it. The feed line is then
// run, and its feeds are compared with those that feed designs from the readings themselves.
TEST(SurveyCommand, TvDishReportAndFeedLineThatFeedAccepts)
{
    TempFolder folder("survey_tv");
    TrueDish dish{480, 65, 730};
    Noise exact(0, 0);
    // The comment line ends in CR LF and an empty line follows. The reader has to pass over both,
    // and the count of 21 readings further down shows that neither was taken for one.
    write_readings(folder.path + "/tv.txt", take_readings(dish, 21, false, exact), 1,
                   "# the TV dish, straightedge on the large axis\r\n\n");
    std::ostringstream large;
    large.precision(10);
    large << dish.large();
    std::string dish_args = "--large " + large.str() + " --small 730";
    // The file is named without its folder because run_quelmir changes to that folder first.
    ProgramRun r = run_quelmir("survey " + dish_args + " --depths tv.txt --freq 10368 --efficiency 75", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NEAR(figure(r.out, "Focal length f"), 480, 0.05);
    EXPECT_NEAR(figure(r.out, "Clearance"), 65, 0.05);
    EXPECT_NE(r.out.find("from the rim's bottom edge and"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dBi at the feed's 75.0 %"), std::string::npos) << r.out;
    // The line carries the fitted focal length and clearance to one decimal, and the width is the
    // --small value as given.
    EXPECT_EQ(feed_line(r.out), "feed --freq 10368 --focal 480.0 --width 730 --clearance 65.0");

    ProgramRun designed = run_quelmir(feed_line(r.out), folder.path);
    ASSERT_EQ(designed.status, 0) << designed.err;
    ProgramRun direct = run_quelmir("feed --freq 10368 --survey tv.txt " + dish_args, folder.path);
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_NE(direct.out.find("Surveyed from 21 readings: focal length 480.0 mm"), std::string::npos) << direct.out;
    // One run starts from the rounded figures of the feed line, the other from the readings. What
    // stands above the feeds heading differs between them, such as the "Surveyed from" line, so
    // only the text from there on is compared.
    EXPECT_EQ(feeds_part(direct.out), feeds_part(designed.out));
}

// An offset dish read along both axes: feed --survey --cross takes the
// readings as survey does, cross ones and all, and designs for the same dish.
TEST(SurveyCommand, FeedTakesTheCrossReadingsAsSurveyDoes)
{
    TempFolder folder("survey_cross");
    TrueDish dish{480, 65, 730};
    Noise along(7, 0.3), across(8, 0.3);
    write_readings(folder.path + "/tv.txt", take_readings(dish, 17, false, along));
    write_readings(folder.path + "/x.txt", take_readings(dish, 11, true, across));
    std::ostringstream large;
    large.precision(10);
    large << dish.large();
    const std::string dish_args = "--large " + large.str() + " --small 730";
    ProgramRun with = run_quelmir("survey " + dish_args + " --depths tv.txt --cross x.txt --freq 10368", folder.path);
    ProgramRun without = run_quelmir("survey " + dish_args + " --depths tv.txt --freq 10368", folder.path);
    ASSERT_EQ(with.status, 0) << with.err;
    // This keeps the last comparison meaningful: if the cross readings changed nothing, a feed
    // command that ignored --cross would pass it as well.
    ASSERT_NE(feed_line(with.out), feed_line(without.out)) << "the cross readings move the fit";
    ProgramRun designed = run_quelmir(feed_line(with.out), folder.path);
    ProgramRun direct = run_quelmir("feed --freq 10368 --survey tv.txt --cross x.txt " + dish_args, folder.path);
    ASSERT_EQ(direct.status, 0) << direct.err;
    // 17 readings along the large axis and 11 across make 28.
    EXPECT_NE(direct.out.find("Surveyed from 28 readings: "), std::string::npos) << direct.out;
    EXPECT_EQ(feeds_part(direct.out), feeds_part(designed.out));
}

// The same round trip in inches: the file, the options and the printed figures are all in inches,
// while the dish is set up in mm.
TEST(SurveyCommand, CentreFedDishInInches)
{
    TempFolder folder("survey_inches");
    // The focal length is 0.4 x 1200 = 480 mm. The clearance of -600 is minus half the diameter,
    // which puts the axis through the middle of the dish. 1200 / 25.4 gives the 47.2441 in of the
    // command lines.
    TrueDish dish{0.4 * 1200, -600, 1200};
    Noise noise(3, 0.3);
    write_readings(folder.path + "/d.txt", take_readings(dish, 31, false, noise), 25.4);
    ProgramRun r = run_quelmir("survey --inches --diameter 47.2441 --depths d.txt --freq 24048", folder.path);
    ASSERT_EQ(r.status, 0) << r.err;
    // 480 mm is 18.898 in, and the noise in the readings is allowed to move it by 1 %, about 0.19
    // in.
    EXPECT_NEAR(figure(r.out, "Focal length f"), 480 / 25.4, 0.01 * 480 / 25.4);
    EXPECT_NE(r.out.find(" in over the straightedge"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dB (Ruze)"), std::string::npos);
    std::string line = feed_line(r.out);
    // Position 0 means that the line starts with this text. The digits after 0.4 are left open:
    // 0.402 would pass, 0.398 would not.
    EXPECT_EQ(line.find("feed --freq 24048 --inches --diameter 47.2441 --fd 0.4"), 0u) << line;
    ProgramRun designed = run_quelmir(line, folder.path);
    EXPECT_EQ(designed.status, 0) << designed.err;
    ProgramRun direct = run_quelmir("feed --freq 24048 --inches --survey d.txt --diameter 47.2441", folder.path);
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(feeds_part(direct.out), feeds_part(designed.out));
}

// Status 0 is expected: a poor fit is a note within the report on standard output, not a refusal.
TEST(SurveyCommand, SphereIsToldAsNoParabola)
{
    TempFolder folder("survey_sphere");
    TrueDish sphere{400, -450, 900, true};
    Noise exact(0, 0);
    write_readings(folder.path + "/s.txt", take_readings(sphere, 25, false, exact));
    ProgramRun r = run_quelmir("survey --diameter 900 --depths s.txt", folder.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Note: These readings do not fit a parabola"), std::string::npos) << r.out;
}

// Readings that trace no parabola (every other depth from another dish)
// still fit one, to +/- 100 %: the report, and feed's summary of it, say
// that no feed should be built for that f. A few readings of a shallow
// dish by a ruler (0.5 mm) fix f well enough and are not told so.
TEST(SurveyCommand, ReadingsThatFixNoFocalLengthAreToldSo)
{
    TempFolder folder("survey_loose");
    {
        std::ofstream f(folder.path + "/g.txt", std::ios::binary);
        // Seven readings 100 mm apart. The depths jump between 0 to 3 mm and 37 to 80 mm, so no
        // single curve comes near them all.
        f << "0 0\n100 37\n200 3\n300 80\n400 1\n500 60\n600 0\n";
    }
    // The text stops before the percentage, so that the same words serve both to find the note
    // with its figures and, for the shallow dish, to show that it is absent.
    const std::string said = "Note: These readings fix the focal length only to +/- ";
    for (const char* command : {"survey --diameter 600 --depths g.txt", "feed --freq 10368 --diameter 600 --survey g.txt"}) {
        SCOPED_TRACE(command);
        ProgramRun r = run_quelmir(command, folder.path);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(said + "101 % (their scatter is 36.30 mm RMS)"), std::string::npos) << r.out;
    }
    // The focal length is 540 mm, so the dish is 600 x 600 / (16 x 540) = 41.7 mm deep at its
    // middle. Ruler errors of about 0.5 mm are small beside that.
    TrueDish shallow{0.9 * 600, -300, 600};
    Noise ruler(5, 0.5);
    write_readings(folder.path + "/s.txt", take_readings(shallow, 7, false, ruler));
    ProgramRun r = run_quelmir("survey --diameter 600 --depths s.txt", folder.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find(said), std::string::npos) << r.out;
}

// Readings far from any parabola's section (found by the fuzz target: seven
// readings at four places, one of them 6 mm off its neighbours) leave the
// plan for a closer fit nearly singular: the report gives no plan rather
// than a spread of nan.
TEST(SurveyCommand, ReadingsTooFarFromAParabolaToPlanFromShowNoNan)
{
    TempFolder folder("survey_singular");
    {
        std::ofstream f(folder.path + "/z.txt", std::ios::binary);
        // With carriage returns and form feeds taken as white space, the pairs are (-2, 6), (2, 6)
        // three times, (-1, 0), (0, 6) and (1, 6). Binary mode keeps these bytes as written.
        f << "-2\r6\n2\r6\n\f-1\r0\n2\r6\n\f\f\f\f\n0\r6\n2\r6\n\f\f\f1\r6\r";
    }
    for (const char* dish : {"--large 800 --small 730", "--diameter 800"}) {
        SCOPED_TRACE(dish);
        ProgramRun r = run_quelmir(std::string("survey ") + dish + " --depths z.txt", folder.path);
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
        // This finds the letters anywhere, so a report on these readings that held a word such as
        // "information" would fail here too.
        EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
    }
}

TEST(SurveyCommand, RefusesWithOneLineAndItsStatus)
{
    TempFolder folder("survey_refused");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the program runs.
    auto file = [&](const char* name, const char* text) { std::ofstream(folder.path + "/" + name, std::ios::binary) << text; };
    file("good.txt", "0 0\n100 20\n200 30\n300 20\n400 0\n");
    file("word.txt", "0 0\n# fine\n\n100 20\n200 thirty\n300 20\n400 0\n");
    file("one.txt", "0 0\n100\n");
    file("comma.txt", "0 0\n100 20,5\n");
    file("four.txt", "0 0\n100 20\n300 20\n400 0\n");
    file("off.txt", "0 0\n100 20\n200 30\n300 20\n450 0\n");
    file("cross.txt", "0 0\n100 5\n");
    file("deep.txt", "0 0\n100 20\n200 3000\n300 20\n400 0\n");
    // Status 2 is for a command line that is itself wrong: an option missing, unknown, without a
    // proper value or in a wrong combination. Status 1 is for well-formed options whose file or
    // value will not do.
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"--diameter 400 --depths word.txt", 1, "word.txt, line 5 is not two numbers: '200 thirty' (each line: "},
        {"--diameter 400 --depths one.txt", 1, "one.txt, line 2 is not two numbers: '100'"},
        {"--diameter 400 --depths comma.txt", 1, "'100 20,5' (the decimal mark is a point)"},
        {"--diameter 400 --depths four.txt", 1, "four.txt holds 4 readings: the fit needs at least 5"},
        {"--diameter 400 --depths off.txt", 1,
         "off.txt, line 5: the position 450 mm is off the dish, which runs from 0 to 400 mm along the diameter"},
        {"--inches --diameter 10 --depths good.txt", 1, "line 2: the position 100 in is off the dish"},
        {"--diameter 400 --depths none.txt", 1, "cannot read none.txt"},
        {"--diameter 400 --depths deep.txt", 1, "deep.txt, line 3: the depth 3000 mm is more than the dish is across"},
        {"--diameter 5 --depths good.txt", 1, "the diameter must be from 10 mm to 100 m"},
        {"--large 400 --small 300 --depths good.txt --cross cross.txt", 1, "cross.txt holds 2 readings: the fit needs at least 3"},
        {"--large 300 --small 400 --depths good.txt", 1, "the small axis is longer than the large one"},
        {"--diameter 400 --depths good.txt --freq 0", 1, "the frequency must be above 0 MHz"},
        {"--diameter 400 --depths good.txt --freq 10000 --efficiency 0.7", 1, "(70 for 70 %)"},
        {"--diameter 400", 2, "--depths FILE is needed"},
        {"--large 400 --depths good.txt", 2, "an offset dish needs --small as well"},
        {"--diameter 400 --cross good.txt --depths good.txt", 2, "not both"},
        {"--diameter 400 --depths good.txt --efficiency 70", 2, "--efficiency goes with --freq"},
        {"--diameter 400 --depths good.txt --fd 0.4", 2, "unknown option '--fd'"},
        {"--diameter 400mm --depths good.txt", 2, "--diameter takes a number, not '400mm'"},
        {"--diameter 400 --depths", 2, "--depths needs a value"},
        {"--diameter 400 --depths good.txt -h", 2, "-h goes alone"},
    };
    for (const auto& c : cases) {
        ProgramRun r = run_quelmir(std::string("survey ") + c.args, folder.path);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err.find("quelmir survey: "), 0u) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        // A single newline means that the whole refusal is one line, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
    }
    // A last reading a millimetre past a 399 mm diameter is the rim's own.
    EXPECT_EQ(run_quelmir("survey --diameter 399 --depths good.txt", folder.path).status, 0);
    ProgramRun feed = run_quelmir("feed --freq 10368 --survey off.txt --diameter 400", folder.path);
    EXPECT_EQ(feed.status, 1);
    // Compared whole: feed gives the same words as survey for this file, under its own name.
    EXPECT_EQ(feed.err, "quelmir feed: off.txt, line 5: the position 450 mm is off the dish, which runs from 0 to "
                        "400 mm along the diameter\n");
    // Each of these mixes two ways to describe a dish, or gives --large without --small, and so is
    // a fault of the command line, status 2.
    for (const char* args : {"--survey good.txt --diameter 400 --fd 0.4", "--survey good.txt --large 400",
                             "--focal 400 --width 300 --large 400"}) {
        ProgramRun r = run_quelmir(std::string("feed --freq 10368 ") + args, folder.path);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
    }
}

// The usage, and every option of it in the manual, in roff's escapes.
TEST(SurveyCommand, HelpAndManPageDescribeEveryOption)
{
    TempFolder folder("survey_help");
    ProgramRun help = run_quelmir("survey --help", folder.path);
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("Usage:\n  quelmir survey --large L --small L --depths FILE"), 0u) << help.out;
    ProgramRun all = run_quelmir("--help", folder.path);
    // The first seven characters are "Usage:" and its newline. The rest of the survey help must
    // stand word for word in the general help.
    EXPECT_NE(all.out.find(help.out.substr(7)), std::string::npos);
    std::string man = read_file(std::string(QUELMIR_TEST_DATA) + "/../doc/quelmir.1");
    std::istringstream words(help.out);
    std::set<std::string> options;
    for (std::string word; words >> word;)
        if (word.size() > 2 && word.compare(0, 2, "--") == 0)
            options.insert(word.substr(0, word.find_first_of(".,:)")));
    // Without this, a help text from which no options were gathered would leave the loop below
    // nothing to check.
    EXPECT_GE(options.size(), 8u);
    EXPECT_NE(man.find("\n.SH SURVEY\n"), std::string::npos);
    for (const std::string& option : options) {
        // The manual writes each hyphen as \-, so "--freq" is looked for as "\-\-freq".
        std::string roff;
        for (char ch : option)
            roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
        // An option stands alone on a .B line, or on a .BI line with its argument after it. The
        // newline or space that must follow keeps a short name from matching the start of a longer
        // one.
        bool described = man.find("\n.B " + roff + "\n") != std::string::npos
                         || man.find("\n.BI " + roff + " ") != std::string::npos;
        EXPECT_TRUE(described) << option << " is not described in doc/quelmir.1";
    }
}

}  // namespace
