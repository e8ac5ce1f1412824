// The simulate command run as the user runs it, with a stand-in for the
// Python that drives openEMS (QUELMIR_PYTHON): a shell script that passes
// the import check, then prints an engine status line and either copies
// ready results into the work folder, fails, or hangs until stopped.
#include "fullwave/synthetic_results.h"
#include "support/dialogue.h"
#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const fake_python = R"SH(#!/bin/sh
if [ "$1" = -c ]; then exit 0; fi
echo "[@        4s] Timestep:          100 || Speed:   10.0 MC/s (1.0e-03 s/TS) || Energy: ~1.00e-12 (-10.00dB)"
case "$FAKE_MODE" in
results) cp "$FAKE_RESULTS" "$(dirname "$1")/results.txt"; echo "quelmir-driver: done" ;;
fail) echo "Traceback: the model cannot be built" >&2; exit 3 ;;
hang) echo $$ > "$FAKE_PID"; exec sleep 60 ;;
unconverged)
  echo "[@     1m10s] Timestep:        59990 || Speed:   10.0 MC/s (1.0e-03 s/TS) || Energy: ~3.00e-01 (-5.30dB)"
  echo "Time for 60000 iterations with 1000 cells : 70.00 sec"
  cp "$FAKE_RESULTS" "$(dirname "$1")/results.txt" ;;
esac
)SH";

// Gives each test a folder with the fake Python, ready results, a horn template, and its own cache
// and temporary directories. GoogleTest builds a new fixture for every test, so no test finds a
// result cached by another, and a test that needs a cached result must make the first run itself.
class Simulate : public testing::Test {
protected:
    Simulate() : folder_("simulate")
    {
        // The unnamed stream closes at the end of the statement, so the script is complete and no
        // longer open for writing when it is run.
        std::ofstream(path("fake-python")) << fake_python;
        fs::permissions(path("fake-python"), fs::perms::owner_all);
        // A cos^2 feed with its phase centre half a wavelength (14.46 mm) deep. These figures have
        // nothing to do with the horn made below, which lets a test tell the full-wave column from
        // the model's.
        std::ofstream(path("results.txt")) << synthetic_results(2, 0.5 * 28.915, 299.792456 / 10.368);
        // Has to exist before work_left() looks into it, as is_empty throws on a missing path.
        fs::create_directories(path("tmp"));
        // The 20 dB horn for 10368 MHz on WR-90.
        ProgramRun made = run_quelmir("", folder_.path, "\nh\n10368\n22.86 10.16\n20\nn\ny\nWR-90 horn\nhorn.PS\nc\nq\n");
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(made.status, 0);
    }
    std::string path(const std::string& name) const { return folder_.path + "/" + name; }
    // Builds the assignments that stand before the command in the shell line, so they hold for
    // that command alone. Paths are quoted; mode is put in bare and has to be a plain word. The
    // cache and temporary directories point into the test's folder, which keeps the user's own
    // cache out of the result.
    std::string environment(const std::string& python, const std::string& mode) const
    {
        return "QUELMIR_PYTHON=" + shell_quoted(python) + " FAKE_MODE=" + mode
               + " FAKE_RESULTS=" + shell_quoted(path("results.txt")) + " FAKE_PID=" + shell_quoted(path("pid"))
               + " XDG_CACHE_HOME=" + shell_quoted(path("cache")) + " TMPDIR=" + shell_quoted(path("tmp"));
    }
    ProgramRun simulate(const std::string& args, const std::string& python, const std::string& mode = "results")
    {
        // The cd lets tests name files such as horn.PS, kept or plot.ps relative to the folder.
        // args goes in unquoted so that the shell splits it into words, which means a test must
        // itself quote anything the shell would treat specially.
        return run_redirected("cd " + shell_quoted(folder_.path) + " && " + environment(python, mode) + " "
                                  + shell_quoted(QUELMIR_BINARY) + " simulate " + args + " </dev/null",
                              path(".out"), path(".err"));
    }
    // True when something remains in the directory given as TMPDIR, where the work folder of a run
    // is made.
    bool work_left() const
    {
        return !fs::is_empty(path("tmp"));
    }
    TempFolder folder_;
};

TEST_F(Simulate, WithoutOpenEMSSaysWhatToInstallInOneLine)
{
    ProgramRun r = simulate("horn.PS --mesh quick", path("no-such-python"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The whole of the error output is compared, so any further line, such as a shell's own
    // complaint about the missing file, fails the test.
    EXPECT_EQ(r.err, "quelmir simulate: the full-wave check needs openEMS and its Python interface: "
                     "apt-get install openems python3-openems\n");
}

TEST_F(Simulate, RefusesBadUsageAndBadData)
{
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"", 2, "give the feed's template file"},
        {"horn.PS --mesh coarse", 2, "--mesh is fine, normal or quick, not 'coarse'"},
        {"horn.PS --threads 0", 2, "--threads takes a whole number"},
        {"horn.PS --diameter 600", 2, "--diameter needs --fd as well"},
        {"horn.PS --dual-mode", 2, "--dual-mode is for conical horns"},
        {"horn.PS --bogus", 2, "unknown option '--bogus'"},
        {"horn.PS --width 700", 2, "--width needs --focal as well"},
        {"horn.PS --focal 480 --width 730 --fd 0.5", 2, "--fd or --focal, not both"},
        {"missing.PS", 1, "cannot read missing.PS"},
        {"horn.pdf", 1, "written beside a template"},
        {"horn.PS --freq 5000", 1, "the waveguide is below cutoff"},
        // The 20 dB horn at twice its frequency, at lambda/70: over 40 M
        // cells, refused before any engine runs.
        {"horn.PS --freq 20000 --mesh fine", 1, "more than this command runs (40 million)"},
    };
    for (const auto& c : cases) {
        ProgramRun r = simulate(c.args, path("fake-python"));
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

// A template made in inches is described in inches, by the report's own
// units (the program-wide units are the menu's).
// What cannot be modelled as the template gives it, or whose plot cannot
// be written, is refused before anything is written or run: the engine
// (here one that would fail) never starts, and nothing is left in $TMPDIR.
TEST_F(Simulate, RefusesBeforeTheRunWhatCannotBeModelled)
{
    ProgramRun made = run_quelmir("feed --freq 10368 --diameter 900 --depth 148 -o choke.PS", folder_.path);
    ASSERT_EQ(made.status, 0) << made.err;
    made = run_quelmir("", folder_.path, "\nc 10000\n20 100\nL 150\ny\nCone\ncone.PS\nc\nq\n");
    ASSERT_EQ(made.status, 0) << made.err;
    // Templates edited by hand.
    auto edited = [&](const std::string& from, const std::string& line, const std::string& with, const std::string& to) {
        std::string text = read_file(path(from));
        auto at = text.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        text.replace(at, line.size(), with);
        std::ofstream(path(to), std::ios::binary) << text;
    };
    edited("choke.PS", " for 10368 MHz", " for 1e300 MHz", "far.PS");
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        // Once 160.91 M cells started; 1e9 MHz wrote a 148 MB driver.
        {"choke.PS --freq 200000 --mesh quick", 1, "the model would have "},
        {"horn.PS --freq 1e9", 1, "the frequency must be from 100 to 300000 MHz, not above"},
        {"horn.PS --freq 50", 1, "the frequency must be from 100 to 300000 MHz, not below"},
        // Just above cutoff the port's guide grows without end (51.46 M cells).
        {"horn.PS --freq 6557.141208 --mesh quick", 1, "the waveguide is within 5 % of its cutoff"},
        {"horn.PS --freq 6800 --mesh quick", 1, "the waveguide is within 5 % of its cutoff"},
        // Once "about -9223372036854775808 million cells".
        {"cone.PS --straight 1e300", 1, "the horn is more than 10,000 wavelengths long"},
        // Edited templates: tests/pattern/horn_checks_test.cpp, as pattern takes them.
        {"far.PS --freq 10368", 1, "the frequency must be from 100 to 300000 MHz, not above"},
        // The plot's name before the run, not after it.
        {"horn.PS --mesh quick -o horn.PS", 2, "-o horn.PS would replace the template it reads"},
        {"horn.PS --mesh quick -o missing/plot.ps", 1, "cannot create the plot file missing/plot.ps"},
    };
    for (const auto& c : cases) {
        ProgramRun r = simulate(c.args, path("fake-python"), "fail");
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("quelmir simulate: " + std::string(c.says), 0), 0u) << c.args << ": " << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(work_left()) << c.args;
    }
}

// A summary past the shell's size limit (ulimit -f) is a failed write, said
// in one line with status 1, not the end by SIGXFSZ (status 153).
TEST_F(Simulate, ASummaryPastTheSizeLimitIsAFailedWrite)
{
    ProgramRun first = simulate("horn.PS --mesh quick", path("fake-python"));
    ASSERT_EQ(first.status, 0) << first.err;
    // The second run reads the first one's results from the cache.
    ProgramRun r = run_redirected("cd " + shell_quoted(folder_.path) + " && (ulimit -f 1; "
                                      + environment(path("fake-python"), "fail") + " " + shell_quoted(QUELMIR_BINARY)
                                      + " simulate horn.PS --mesh quick </dev/null)",
                                  path(".out"), path(".err"));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("quelmir simulate: could not write the summary to the standard output"), std::string::npos)
        << r.err;
}

// A template made in inches is described in inches, by the report's own
// units (the program-wide units are the menu's).
TEST_F(Simulate, AnInchTemplateIsDescribedInInches)
{
    // The same guide as the fixture's horn: 0.9 x 0.4 inches is 22.86 x 10.16 mm. The simulate run
    // is a new process, so the choice of inches made in this dialogue can reach it only through
    // what was saved.
    ProgramRun made = run_quelmir("", folder_.path, "\nu\ny\nc\nh\n10368\n0.9 0.4\n20\nn\ny\nWR-90 horn\nhorn_in.PS\nc\nq\n");
    ASSERT_EQ(made.status, 0);
    ProgramRun r = simulate("horn_in.PS --mesh quick", path("fake-python"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Waveguide 0.9  inches  x 0.4  inches , mouth 5.322  inches "), std::string::npos) << r.out;
}

// Piped, the progress is one line at the start and one at the end; the
// results land in the cache, so the same model with another dish needs no
// engine (here none is to be had), while another mesh does.
TEST_F(Simulate, ReportsBesideTheApertureModelAndCachesTheRun)
{
    ProgramRun first = simulate("horn.PS --mesh quick --fd 0.9", path("fake-python"));
    ASSERT_EQ(first.status, 0) << first.err;
    // The fake engine prints a status line of its own, so two newlines also show that it was not
    // passed on.
    EXPECT_EQ(occurrences(first.err, "\n"), 2) << first.err;
    // rfind with position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(first.err.rfind("quelmir simulate: openEMS runs the quarter model, ", 0), 0u) << first.err;
    EXPECT_NE(first.err.find("quelmir simulate: openEMS done in "), std::string::npos);
    EXPECT_NE(first.out.find("FULL-WAVE CHECK OF PYRAMIDAL HORN FOR 10368 MHz"), std::string::npos);
    // The stand-in's cos^2 feed: 10 dBi against the horn's 19.88.
    EXPECT_NE(first.out.find("Directivity, dBi                                    10.00      19.88"),
              std::string::npos)
        << first.out;
    // The synthetic results carry |S11| = 0.075, and 20 log10(0.075) = -22.5 dB.
    EXPECT_NE(first.out.find("|S11| at the waveguide port, dB                     -22.5"), std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("Centre-fed dish with f/D = 0.900"), std::string::npos);
    EXPECT_FALSE(work_left());

    // With no Python to be found, success here is possible only from the cache. The f/D and the
    // plot option differ from the first run, so neither may enter into the key.
    ProgramRun again = simulate("horn.PS --mesh quick --fd 1.2 -o plot.ps", path("no-such-python"));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "quelmir simulate: the full-wave results of an earlier run of this model\n");
    EXPECT_NE(again.out.find("Centre-fed dish with f/D = 1.200"), std::string::npos);
    EXPECT_EQ(read_file(path("plot.ps")).rfind("%!PS-Adobe-3.0\n", 0), 0u);

    // The mesh changes the model, so the cached quick run must not answer for it and the missing
    // engine is reported.
    ProgramRun other_mesh = simulate("horn.PS --mesh normal", path("no-such-python"));
    EXPECT_EQ(other_mesh.status, 1);
    EXPECT_NE(other_mesh.err.find("apt-get install openems python3-openems"), std::string::npos);
}

// With --launcher the guide is fed through its launcher's coax: the half
// model, the launcher the tables give for WR-90 at 10368 MHz, and |S11|
// at the coax over the run's frequencies in a table with its 20 dB band
// (the stand-in's reflection dips to -36.5 dB at the centre); the
// pattern's figures stay those of the same results.
TEST_F(Simulate, TheLauncherIsModelledWithItsReturnLossAndBand)
{
    std::string results = synthetic_results(2, 0.5 * 28.915, 299.792456 / 10.368);
    std::string dipped;
    std::istringstream lines(results);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("s11 ", 0) == 0) {
            double f = std::stod(line.substr(4));
            int i = static_cast<int>(std::lround((f / 10.368e9 - 0.95) / 0.01));
            char text[80];
            std::snprintf(text, sizeof text, "s11 %.6e %.6e 0\n", f, 0.015 + 0.025 * std::abs(i - 5));
            dipped += text;
        } else {
            dipped += line + "\n";
        }
    }
    std::ofstream(path("results.txt")) << dipped;
    ProgramRun run = simulate("horn.PS --mesh quick --launcher", path("fake-python"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("quelmir simulate: openEMS runs the half model, ", 0), 0u) << run.err;
    EXPECT_NE(run.out.find("half model of 0.00 M cells"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Directivity, dBi                                    10.00      19.88"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("|S11| at the launcher's coax, dB                    -36.5"), std::string::npos)
        << run.out;
    const char* const table = "\nLauncher modelled (SMA panel jack, the launcher tables' design for this guide):\n"
                              "  probe (pin 1.27 mm) 5.88 mm long from the inside wall, its axis 5.67 mm from the "
                              "short; PTFE 4.10 mm flush with the wall\n\n"
                              "     MHz   |S11| full wave, dB   return loss, dB\n"
                              "    9850                 -17.1              17.1\n"
                              "    9953                 -18.8              18.8\n"
                              "   10057                 -20.9              20.9\n"
                              "   10161                 -23.7              23.7\n"
                              "   10264                 -28.0              28.0\n"
                              "   10368                 -36.5              36.5\n"
                              "   10472                 -28.0              28.0\n"
                              "   10575                 -23.7              23.7\n"
                              "   10679                 -20.9              20.9\n"
                              "   10783                 -18.8              18.8\n"
                              "   10886                 -17.1              17.1\n"
                              "\n20 dB or better, full wave: 10012 to 10724 MHz\n"
                              "The tables: 34.6 dB at the centre, 20 dB or better from 9570 to 11187 MHz\n";
    EXPECT_NE(run.out.find(table), std::string::npos) << run.out;

    // Without the option the same results are the guide port's, as before.
    ProgramRun plain = simulate("horn.PS --mesh quick", path("fake-python"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("Launcher modelled"), std::string::npos);
    EXPECT_NE(plain.out.find("quarter model"), std::string::npos);
    EXPECT_NE(plain.out.find("|S11| at the waveguide port, dB                     -36.5"), std::string::npos)
        << plain.out;
    EXPECT_EQ(simulate("horn.PS --launcher=yes", path("fake-python")).status, 2);
}

// The engine's E- and H-plane cuts shown in their own rows: cos^2 in the
// E-plane, cos^4 in the H-plane, each beamwidth that of its own power
// pattern, cos^(2q) at -3 and -10 dB.
TEST_F(Simulate, TheFullWaveCutsStandInTheirOwnRows)
{
    std::ofstream(path("results.txt"), std::ios::trunc) << synthetic_results(2, 0, 299.792456 / 10.368, 4);
    ProgramRun r = simulate("horn.PS --mesh quick", path("fake-python"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto shown = [&](const std::string& row) {
        auto at = r.out.find(row);
        double full = NAN;
        if (at != std::string::npos)
            std::sscanf(r.out.c_str() + at + row.size(), "%lf", &full);
        return full;
    };
    auto bw = [](double q, double dB) { return 2 * std::acos(std::pow(10, -dB / (20 * q))) * 180 / M_PI; };
    EXPECT_NEAR(shown("E-plane -3 dB beamwidth, degrees"), bw(2, 3), 0.06) << r.out;
    EXPECT_NEAR(shown("H-plane -3 dB beamwidth, degrees"), bw(4, 3), 0.06) << r.out;
    EXPECT_NEAR(shown("E-plane -10 dB beamwidth, degrees"), bw(2, 10), 0.1) << r.out;
    EXPECT_NEAR(shown("H-plane -10 dB beamwidth, degrees"), bw(4, 10), 0.1) << r.out;
    EXPECT_NEAR(shown("Directivity, dBi"), 10 * std::log10(4 / (1.0 / 5 + 1.0 / 9)), 0.006) << r.out;
}

// An offset dish: the aperture model's column is what the pattern command
// gives for the same template and dish.
TEST_F(Simulate, OffsetDishBesideThePatternCommandsFigures)
{
    ProgramRun r = simulate("horn.PS --mesh quick --focal 480 --width 730 --height 800", path("fake-python"));
    ASSERT_EQ(r.status, 0) << r.err;
    ProgramRun p = run_quelmir("pattern horn.PS --focal 480 --width 730 --height 800", folder_.path);
    ASSERT_EQ(p.status, 0) << p.err;
    double pattern_eff = 0, full = 0, model = 0;
    auto at = p.out.find("Aperture efficiency (their product) = ");
    ASSERT_NE(at, std::string::npos) << p.out;
    ASSERT_EQ(std::sscanf(p.out.c_str() + at, "Aperture efficiency (their product) = %lf", &pattern_eff), 1);
    auto offset = r.out.find("Offset dish: focal length 480.0 mm, projected aperture 730.0 mm");
    ASSERT_NE(offset, std::string::npos) << r.out;
    // Searching from the dish's heading skips any row of the same name higher up in the report.
    auto row = r.out.find("Aperture efficiency, %", offset);
    ASSERT_NE(row, std::string::npos);
    // A space in the format matches any run of blanks, so the column widths do not matter; %% is
    // the literal percent sign.
    ASSERT_EQ(std::sscanf(r.out.c_str() + row, "Aperture efficiency, %% %lf %lf", &full, &model), 2);
    EXPECT_NEAR(model, pattern_eff, 0.05);
    // The full-wave figure comes from the synthetic feed, not from this horn, so there is no value
    // to hold it to.
    EXPECT_GT(full, 0);
}

// --aim at the bisector of the rim angles, worked out by hand (43.54
// degrees for this dish: its lower rim 65.37 mm from the axis), gives the
// default aim's figures in both columns.
TEST_F(Simulate, AnAimAtTheBisectorIsTheDefaultAim)
{
    const std::string dish = "horn.PS --mesh quick --focal 480 --width 730 --height 800";
    double f = 480, w = 730, h = 800;
    double lower = (4 * f * std::sqrt(h * h - w * w) - w * w) / (2 * w), upper = lower + w;
    char aim[40];
    std::snprintf(aim, sizeof aim, " --aim %.4f",
                  std::atan(lower / (2 * f)) * 180 / M_PI + std::atan(upper / (2 * f)) * 180 / M_PI);
    ProgramRun plain = simulate(dish, path("fake-python"));
    ProgramRun aimed = simulate(dish + aim, path("fake-python"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(aimed.status, 0) << aimed.err;
    auto rows = [](const std::string& out) { return out.substr(out.find("Spillover efficiency, %", out.find("Offset dish"))); };
    EXPECT_NE(plain.out.find("the feed aimed 43.5 degrees from the axis (the rim's bisector)"), std::string::npos)
        << plain.out;
    EXPECT_EQ(rows(aimed.out), rows(plain.out));
}

// A link planted where the cache keeps a result is neither read nor
// written through: the file it leads to stays as it was.
TEST_F(Simulate, CacheFollowsNoLink)
{
    // Fills the cache, so that the loop below can find the name under which this model's result is
    // kept.
    ASSERT_EQ(simulate("horn.PS --mesh quick", path("fake-python")).status, 0);
    fs::path cached;
    for (const auto& e : fs::directory_iterator(path("cache/quelmir/simulate")))
        cached = e.path();
    ASSERT_FALSE(cached.empty());
    // A valid result, so that reading it would show: a cos^6 field has a directivity of 2 x (12 +
    // 1) = 26, or 14.15 dBi, where the fake engine's results give 10.00.
    std::string other = synthetic_results(6, 0, 28.915);
    std::ofstream(path("victim")) << other;
    fs::remove(cached);
    fs::create_symlink(path("victim"), cached);
    ProgramRun r = simulate("horn.PS --mesh quick", path("fake-python"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Directivity, dBi                                    10.00"), std::string::npos);
    EXPECT_EQ(read_file(path("victim")), other);
    EXPECT_FALSE(fs::is_symlink(cached));
}

// A choke-ring template (the feed command's) is held against the
// program's own full-wave table of its design, not an aperture model: its
// directivity on the axis and at the peak as the table's notes give them
// (the sphere there integrated by the run, here rebuilt from the two cuts).
TEST_F(Simulate, ChokeFeedAgainstItsTable)
{
    ProgramRun made = run_quelmir("feed --freq 10368 --diameter 900 --depth 148 -o choke.PS", folder_.path);
    ASSERT_EQ(made.status, 0) << made.err;
    std::string text = read_file(path("choke.PS"));
    const std::string key = "% Template for choke-ring feed ";
    auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    std::string name = text.substr(at + key.size(), text.find(" for ", at + key.size()) - at - key.size());
    std::string notes = read_file(std::string(QUELMIR_TEST_DATA) + "/../share/feeds/choke/" + name + ".txt");
    auto d = notes.find("# directivity 1.00 ");
    ASSERT_NE(d, std::string::npos) << name;
    double on_axis = 0, peak = 0;
    ASSERT_EQ(std::sscanf(notes.c_str() + d, "# directivity 1.00 %lf %lf", &on_axis, &peak), 2);

    ProgramRun r = simulate("choke.PS --mesh quick --fd 0.38", path("fake-python"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("FULL-WAVE CHECK OF CHOKE-RING FEED " + name + " FOR 10368 MHz"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("full wave      table"), std::string::npos) << r.out;
    double full = 0, table = 0, full_peak = 0, table_peak = 0;
    auto row = r.out.find("Directivity, dBi"), peak_row = r.out.find("Peak directivity, dBi");
    ASSERT_NE(row, std::string::npos);
    ASSERT_NE(peak_row, std::string::npos);
    ASSERT_EQ(std::sscanf(r.out.c_str() + row, "Directivity, dBi %lf %lf", &full, &table), 2);
    ASSERT_EQ(std::sscanf(r.out.c_str() + peak_row, "Peak directivity, dBi %lf %lf", &full_peak, &table_peak), 2);
    EXPECT_NEAR(full, 10.0, 0.01);
    EXPECT_NEAR(table, on_axis, 0.05);
    EXPECT_NEAR(table_peak, peak, 0.05);
    EXPECT_NE(r.out.find("Centre-fed dish with f/D = 0.380"), std::string::npos);
    // The table's dish figures as the table's generator worked them out
    // by its own physical optics (its focus where the dish is best, here
    // the feed's phase centre): at f/D 0.38, and its best f/D.
    std::string lit = read_file(std::string(QUELMIR_TEST_DATA) + "/../share/feeds/choke/" + name + ".efficiency.txt");
    auto line = lit.find("\n0.38 ");
    auto best = lit.find("# best f/D ");
    ASSERT_NE(line, std::string::npos);
    ASSERT_NE(best, std::string::npos);
    double generator = 0, best_fd = 0, best_eff = 0;
    ASSERT_EQ(std::sscanf(lit.c_str() + line, "\n0.38 %lf", &generator), 1);
    ASSERT_EQ(std::sscanf(lit.c_str() + best, "# best f/D %lf at %lf", &best_fd, &best_eff), 2);
    auto table_column = [&](const std::string& label) {
        double full_wave = 0, reference = 0;
        auto found = r.out.find(label);
        EXPECT_NE(found, std::string::npos) << label;
        if (found != std::string::npos)
            std::sscanf(r.out.c_str() + found + label.size(), "%lf %lf", &full_wave, &reference);
        return reference;
    };
    EXPECT_NEAR(table_column("Aperture efficiency, %"), 100 * generator, 0.2) << r.out;
    EXPECT_NEAR(table_column("Best f/D (0.25 to 3)"), best_fd, 0.01) << r.out;
    EXPECT_NEAR(table_column("Aperture efficiency at the best f/D, %"), 100 * best_eff, 0.2) << r.out;

    // Off the table's frequencies there is no reference: every row of its
    // column is "-", none a figure.
    ProgramRun off = simulate("choke.PS --mesh quick --fd 0.38 --freq 11000", path("fake-python"));
    ASSERT_EQ(off.status, 0) << off.err;
    int rows = 0;
    for (const std::string& l : lines_of(off.out.substr(off.out.find("full wave      table"))))
        if (l.size() == 68 && l.find("full wave") == std::string::npos) {
            ++rows;
            EXPECT_EQ(l.substr(l.size() - 2), " -") << l;
        }
    EXPECT_GE(rows, 20) << off.out;
}

// The choke feed is modelled as its template builds it: the sheet it is
// cut from, the probe where TE11 is launched and the tube's length to the
// disc over its foot, each as the template prints it.
TEST_F(Simulate, ChokeFeedModelledAsItsTemplateBuildsIt)
{
    for (const char* sheet : {"", " --sheet 1.2"}) {
        ProgramRun made = run_quelmir(std::string("feed --freq 10368 --diameter 900 --depth 148 -o choke.PS") + sheet,
                                      folder_.path);
        ASSERT_EQ(made.status, 0) << made.err;
        std::string text = read_file(path("choke.PS"));
        double thick = 0, probe = 0, tube = 0;
        auto s = text.find("% Cut the parts from sheet "), p = text.find("(probe "), t = text.find(", the mouth at the top edge)");
        ASSERT_NE(s, std::string::npos);
        ASSERT_NE(p, std::string::npos);
        ASSERT_NE(t, std::string::npos);
        ASSERT_EQ(std::sscanf(text.c_str() + s, "%% Cut the parts from sheet %lf", &thick), 1);
        ASSERT_EQ(std::sscanf(text.c_str() + p, "(probe %lf", &probe), 1);
        ASSERT_EQ(std::sscanf(text.c_str() + text.rfind(" x ", t), " x %lf", &tube), 1);
        ProgramRun r = simulate("choke.PS --mesh quick", path("fake-python"));
        ASSERT_EQ(r.status, 0) << r.err;
        char line[160];
        std::snprintf(line, sizeof line, "walls %.2f mm thick, TE11 launched at the probe %.1f mm behind the mouth, "
                      "the tube closed %.1f mm behind it", thick, probe, tube);
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

// An entry of the cache that is not what this program wrote (a field
// changed, a value out of range, another version's) is removed and said
// so, and the model is run again: the figures are the run's, not the
// entry's.
TEST_F(Simulate, ACacheEntryThatIsNotOursAsWrittenIsRemovedAndRunAgain)
{
    ProgramRun first = simulate("horn.PS --mesh quick --fd 0.9", path("fake-python"));
    ASSERT_EQ(first.status, 0) << first.err;
    fs::path cached;
    for (const auto& e : fs::directory_iterator(path("cache/quelmir/simulate")))
        cached = e.path();
    ASSERT_FALSE(cached.empty());
    const std::string entry = read_file(cached.string());
    auto tripled = [](std::string t) {
        // Every field line's values three times as large, as in a hand edit.
        std::string out;
        std::istringstream in(t);
        std::string line;
        while (std::getline(in, line)) {
            int th = 0, ph = 0;
            double a = 0, b = 0, c = 0, d = 0;
            if (std::sscanf(line.c_str(), "field %d %d %lf %lf %lf %lf", &th, &ph, &a, &b, &c, &d) == 6 && th < 30) {
                char text[200];
                std::snprintf(text, sizeof text, "field %d %d %.9e %.9e %.9e %.9e", th, ph, 3 * a, 3 * b, 3 * c, 3 * d);
                line = text;
            }
            out += line + "\n";
        }
        return out;
    };
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = entry;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"fields tripled", tripled(entry), "it is damaged (its checksum does not match)"},
        {"a field of 1e308", replaced("field 10 0 ", "field 10 0 1e308 "), "it is damaged (its checksum does not match)"},
        {"another version", replaced(std::string("version ") + QUELMIR_VERSION, "version 0.9"),
         "it was written by version 0.9 of the program"},
        {"not an entry", "# quelmir full-wave results 1\ncells 1000\n", "it is not an entry of this program's"},
    };
    for (const auto& c : cases) {
        std::ofstream(cached, std::ios::binary | std::ios::trunc) << c.text;
        ProgramRun r = simulate("horn.PS --mesh quick --fd 0.9", path("fake-python"));
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("quelmir simulate: the cache's entry for this model is removed: " + std::string(c.says) + "\n", 0),
                  0u)
            << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("quelmir simulate: openEMS done in "), std::string::npos) << c.what;
        EXPECT_EQ(r.out, first.out) << c.what;
        EXPECT_EQ(read_file(cached.string()), entry) << c.what;
    }
    ProgramRun kept = simulate("horn.PS --mesh quick --fd 0.9", path("no-such-python"));
    EXPECT_EQ(kept.err, "quelmir simulate: the full-wave results of an earlier run of this model\n");
    EXPECT_EQ(kept.out, first.out);
}

// A run that ends at its cap of timesteps with the field not yet died
// away is shown, said to be no final figures, ends with status 1, and is
// not kept for the next run.
TEST_F(Simulate, AnUnconvergedRunIsNotKept)
{
    ProgramRun r = simulate("horn.PS --mesh quick", path("fake-python"), "unconverged");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("quelmir simulate: the run ended at its cap of 60000 timesteps with the field's energy at "
                         "-5.3 dB, not yet -35 dB: its figures are not final, and not kept\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("FULL-WAVE CHECK OF PYRAMIDAL HORN"), std::string::npos);
    EXPECT_TRUE(!fs::exists(path("cache/quelmir/simulate")) || fs::is_empty(path("cache/quelmir/simulate")));
    ProgramRun again = simulate("horn.PS --mesh quick", path("no-such-python"));
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("apt-get install openems"), std::string::npos) << again.err;
}

// The script writes its message to the error output and exits with 3. Both must reach the user,
// the message indented by two spaces, and the work folder must go after a failure as it does after
// a success.
TEST_F(Simulate, AFailedRunShowsTheDriversLastLines)
{
    ProgramRun r = simulate("horn.PS --mesh quick", path("fake-python"), "fail");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("  Traceback: the model cannot be built\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("quelmir simulate: openEMS failed (status 3)"), std::string::npos) << r.err;
    EXPECT_FALSE(work_left());
}

// The dual-mode feed's template from feed -o is modelled as that feed,
// its straight section W's, without --dual-mode.
TEST_F(Simulate, TheDualModeTemplateIsModelledAsTheDualModeFeed)
{
    ProgramRun made = run_quelmir("feed --freq 10368 --diameter 900 --fd 0.65 --guide-dia 19 -o dual.PS", folder_.path);
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_NE(made.out.find("CHOSEN: dual-mode feed"), std::string::npos) << made.out;
    ProgramRun r = simulate("dual.PS --mesh quick", path("fake-python"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("FULL-WAVE CHECK OF DUAL-MODE CONICAL"), std::string::npos) << r.out;
}

TEST_F(Simulate, KeepKeepsTheModelAndTheResults)
{
    ProgramRun r = simulate("horn.PS --mesh quick --keep kept", path("fake-python"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(path("kept/driver.py")));
    EXPECT_TRUE(fs::exists(path("kept/results.txt")));
    // The order is low and high side of x, then y, then z: a magnetic wall at x = 0 and an
    // electric one at y = 0 make the quarter model, and the other four sides are absorbing layers
    // 8 cells thick.
    EXPECT_NE(read_file(path("kept/driver.py")).find("'boundary': ['PMC', 'PML_8', 'PEC', 'PML_8', 'PML_8', 'PML_8']"),
              std::string::npos);
}

// --keep runs only in a folder of its own: a new or empty one, or one that
// --keep made before. A folder holding the user's files is refused before
// anything runs, and the files stay as they were.
TEST_F(Simulate, KeepRefusesAFolderHoldingTheUsersFiles)
{
    fs::create_directories(path("k/fields"));
    std::ofstream(path("k/fields/mine.txt")) << "x\n";
    ProgramRun r = simulate("horn.PS --mesh quick --keep k", path("fake-python"), "hang");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quelmir simulate: --keep k holds files that this program did not make, which the run could "
                     "replace: give a new or empty folder, or one that --keep made (see quelmir --help)\n");
    EXPECT_EQ(read_file(path("k/fields/mine.txt")), "x\n");
    EXPECT_FALSE(fs::exists(path("k/driver.py")));
    EXPECT_FALSE(fs::exists(path("pid")));

    fs::create_directories(path("empty"));
    for (int run = 0; run < 2; ++run) {
        ProgramRun kept = simulate("horn.PS --mesh quick --keep empty", path("fake-python"));
        EXPECT_EQ(kept.status, 0) << run << ": " << kept.err;
        EXPECT_TRUE(fs::exists(path("empty/results.txt"))) << run;
    }
}

// The engine's process, alive: a zombie that its new parent has not yet
// reaped counts as gone.
bool alive(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return false;
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    return close == std::string::npos || stat.size() < close + 3 || stat[close + 2] != 'Z';
}

// A stop signal while the engine runs (Ctrl+C, SIGTERM, the terminal
// closed, SIGQUIT): the driver's process group is stopped, the work
// folder goes, and the program ends with 130. SIGKILL cannot be handled:
// the engine ends with the program all the same, and the next run clears
// the work folder that was left.
TEST_F(Simulate, StopSignalsEndTheEngineAndLeaveNoWork)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(path("pid"));
        std::vector<std::string> words = {QUELMIR_BINARY, "simulate", path("horn.PS"), "--mesh", "quick"};
        std::vector<std::string> env = {"QUELMIR_PYTHON=" + path("fake-python"), "FAKE_MODE=hang",
                                        "FAKE_PID=" + path("pid"), "XDG_CACHE_HOME=" + path("cache"),
                                        "TMPDIR=" + path("tmp"), "PATH=/usr/bin:/bin"};
        std::vector<char*> argv, envp;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string err = path("signal.err");
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        auto start = std::chrono::steady_clock::now();
        while (read_file(path("pid")).empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pid_t engine = static_cast<pid_t>(std::atol(read_file(path("pid")).c_str()));
        ASSERT_GT(engine, 0);
        EXPECT_TRUE(work_left());
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        // The engine's end may follow its parent's by a moment.
        for (int i = 0; i < 250 && alive(engine); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(alive(engine));
        if (sig == SIGKILL) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_TRUE(work_left());
            ProgramRun next = simulate("horn.PS --mesh normal", path("fake-python"));
            EXPECT_EQ(next.status, 0) << next.err;
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 130);
            EXPECT_NE(read_file(err).find("quelmir simulate: stopped by Ctrl+C\n"), std::string::npos)
                << read_file(err);
        }
        EXPECT_FALSE(work_left());
    }
}

}  // namespace
