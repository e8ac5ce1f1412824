// A template's numbers as pattern and simulate take them: one table of
// templates, written by the program and then edited by hand, which both
// commands must refuse with the same line and status, or both take
// (simulate starting its engine, a stand-in, only for those it takes).
#include "support/engine_stand_in.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct TemplateCase {
    const char* file;  // the template given
    const char* says;  // the refusal after the command's name; empty: taken
};

const TemplateCase template_cases[] = {
    {"horn.PS", ""},
    {"cone.PS", ""},
    {"choke.PS", ""},
    // The guide's E-plane edited to 0 or below: simulate ran 3 minutes, or
    // to an unconverged end, and reported with status 0.
    {"flat.PS", "the waveguide and the mouth must be larger than 0"},
    {"negative.PS", "the waveguide and the mouth must be larger than 0"},
    {"narrow.PS", "the mouth is smaller than its waveguide"},
    // inf and -nan in simulate's driver.
    {"short.PS", "the flare opens too fast for its length"},
    {"long.PS", "the horn is more than 10,000 wavelengths long"},
    {"high.PS", "the frequency must be from 100 to 300000 MHz, not above"},
    {"low.PS", "the frequency must be from 100 to 300000 MHz, not below"},
    {"far.PS", "the frequency must be from 100 to 300000 MHz, not above"},
    {"near.PS", "the frequency must be from 100 to 300000 MHz, not below"},
    {"cutoff.PS", "the waveguide is below cutoff"},
};

class HornChecks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder("horn_checks");
        engine_ = new EngineStandIn(folder_->path);
        const std::string& f = folder_->path;
        ASSERT_EQ(run_quelmir("", f, "\nh\n10368\n22.86 10.16\n20\nn\ny\nWR-90 horn\nhorn.PS\nc\nq\n").status, 0);
        ASSERT_EQ(run_quelmir("", f, "\nc 10000\n20 100\nL 150\ny\nCone\ncone.PS\nc\nq\n").status, 0);
        ASSERT_EQ(run_quelmir("feed --freq 10368 --diameter 900 --depth 148 -o choke.PS", f).status, 0);
        edit("horn.PS", "x 10.16  mm.", "x 0  mm.", "flat.PS");
        edit("horn.PS", "x 10.16  mm.", "x -10.16  mm.", "negative.PS");
        edit("horn.PS", "H-plane aperture of horn is 135.2", "H-plane aperture of horn is 20", "narrow.PS");
        edit("horn.PS", " for 10368 MHz", " for 1e9 MHz", "high.PS");
        edit("horn.PS", " for 10368 MHz", " for 6000 MHz", "cutoff.PS");
        edit("cone.PS", "Axial length = 150", "Axial length = 1e-300", "short.PS");
        edit("cone.PS", "Axial length = 150", "Axial length = 1e12", "long.PS");
        edit("cone.PS", " for 10000 MHz", " for 50 MHz", "low.PS");
        edit("choke.PS", " for 10368 MHz", " for 1e300 MHz", "far.PS");
        edit("choke.PS", " for 10368 MHz", " for 1e-300 MHz", "near.PS");
    }
    static void edit(const std::string& from, const std::string& line, const std::string& with, const std::string& to)
    {
        std::string text = read_file(folder_->path + "/" + from);
        auto at = text.find(line);
        ASSERT_NE(at, std::string::npos) << from << ": " << line;
        text.replace(at, line.size(), with);
        std::ofstream(folder_->path + "/" + to, std::ios::binary) << text;
    }
    static void TearDownTestSuite()
    {
        delete engine_;
        delete folder_;
        engine_ = nullptr;
        folder_ = nullptr;
    }
    static TempFolder* folder_;
    static EngineStandIn* engine_;
};

TempFolder* HornChecks::folder_ = nullptr;
EngineStandIn* HornChecks::engine_ = nullptr;

TEST_F(HornChecks, PatternAndSimulateTakeAndRefuseTheSameTemplates)
{
    for (const TemplateCase& c : template_cases) {
        ProgramRun pattern = run_quelmir("pattern " + std::string(c.file), folder_->path);
        ProgramRun simulate = engine_->simulate(std::string(c.file) + " --mesh quick");
        if (!*c.says) {
            EXPECT_EQ(pattern.status, 0) << c.file << "\n" << pattern.err;
            EXPECT_TRUE(engine_->started()) << c.file << "\n" << simulate.err;
            continue;
        }
        for (const auto& [name, r] : {std::pair<std::string, const ProgramRun&>{"pattern", pattern}, {"simulate", simulate}}) {
            EXPECT_EQ(r.status, 1) << name << " " << c.file << "\n" << r.err;
            EXPECT_EQ(r.out, "") << name << " " << c.file;
            EXPECT_EQ(r.err.rfind("quelmir " + name + ": " + c.says, 0), 0u) << name << " " << c.file << "\n" << r.err;
            EXPECT_EQ(lines_of(r.err).size(), 1u) << name << " " << c.file << "\n" << r.err;
        }
        EXPECT_FALSE(engine_->started()) << c.file;
        EXPECT_FALSE(engine_->work_left()) << c.file;
    }
}

}  // namespace
