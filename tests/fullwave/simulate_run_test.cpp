// A simulate run in the test's own process, on a fake of the system's
// calls: the work folder, the driver, the engine's run, the folder's
// removal and the cache's entry, in that order and nowhere else.
#include "fullwave/result_cache.h"
#include "fullwave/simulate_command.h"
#include "fullwave/synthetic_results.h"
#include "support/dialogue.h"
#include "support/fake_system.h"

#include <gtest/gtest.h>

namespace {

TEST(SimulateRun, TheEngineRunsInAFolderOfItsOwnAndOnlyItsFinishedResultsAreKept)
{
    FakeSystem sys;
    sys.variables = {{"QUELMIR_PYTHON", "fake-python"}, {"HOME", "/home/u"}};
    sys.programs = {"fake-python"};
    const std::string results = synthetic_results(2, 0.5 * 28.915, 299.792456 / 10.368);
    std::string driver;
    sys.engine = [&](FakeSystem& s, const std::vector<std::string>& words,
                     const std::function<void(const std::string&)>& on_line) {
        driver = s.files[words.at(1)];
        on_line("[@        4s] Timestep:          100 || Speed:   10.0 MC/s (1.0e-03 s/TS) || Energy: ~1.00e-12 "
                "(-10.00dB)");
        s.files[words[1].substr(0, words[1].rfind('/')) + "/results.txt"] = results;
        return WatchedRun{ProgramEnd::finished, 0};
    };
    SystemScope scope(sys);
    const std::string cone = std::string(QUELMIR_TEST_DATA) + "/sessions/conical_c_inch.files/cone_in.PS";
    {
        Dialogue d;
        ASSERT_EQ(simulate_command({cone, "--mesh", "quick", "--threads", "3"}, Paper::a4), 0) << d.err.str();
    }
    const std::string work = "/tmp/quelmir-simulate-1-0", cache = "/home/u/.cache/quelmir/simulate/";
    ASSERT_EQ(sys.calls.size(), 6u);
    EXPECT_EQ(sys.calls[0], "make_work_folder " + work);
    EXPECT_EQ(sys.calls[1], "write_file " + work + "/driver.py");
    EXPECT_EQ(sys.calls[2], "run fake-python " + work + "/driver.py");
    EXPECT_EQ(sys.calls[3], "remove_tree " + work);
    EXPECT_EQ(sys.calls[4].rfind("remove_entry " + cache, 0), 0u) << sys.calls[4];
    EXPECT_EQ(sys.calls[5], "write_file " + sys.calls[4].substr(13));
    EXPECT_NE(driver.find("    'threads': 3,\n"), std::string::npos);
    std::string kept;
    EXPECT_FALSE(entry_results(sys.files.at(sys.calls[5].substr(11)), kept));
    EXPECT_EQ(kept, results);

    // The threads are not the model's: another count finds the entry. An
    // earlier version's temporary that a kill left is cleared, and nothing
    // else of the folder's.
    sys.calls.clear();
    const std::string left = cache + "0123456789abcdef0123456789abcdef.txt.Ab12Cd";
    sys.files[left] = "# quelmir full-wave results 1\ncells";
    sys.files[cache + "notes.txt"] = "mine";
    {
        Dialogue d;
        ASSERT_EQ(simulate_command({cone, "--mesh", "quick", "--threads", "1"}, Paper::a4), 0) << d.err.str();
        EXPECT_EQ(d.err.str(), "quelmir simulate: the full-wave results of an earlier run of this model\n");
    }
    EXPECT_EQ(sys.calls, std::vector<std::string>{"remove_entry " + left});
    EXPECT_EQ(sys.files.count(cache + "notes.txt"), 1u);

    // An engine that fails leaves no folder and no entry.
    sys.files.clear();
    sys.calls.clear();
    sys.engine = [](FakeSystem&, const std::vector<std::string>&, const std::function<void(const std::string&)>&) {
        return WatchedRun{ProgramEnd::failed, 3};
    };
    {
        Dialogue d;
        EXPECT_EQ(simulate_command({cone, "--mesh", "quick"}, Paper::a4), 1);
    }
    EXPECT_EQ(sys.calls.back().rfind("remove_tree /tmp/quelmir-simulate-1-", 0), 0u);
    EXPECT_TRUE(sys.files.empty());
}

// The driver goes through the one atomic writer: in a folder of --keep's
// making, a link planted under its name is refused and what it leads to
// is untouched, and a full disk is a failed write; either way the engine
// never starts.
TEST(SimulateRun, ADriverThatCannotBeWrittenWholeStartsNoEngine)
{
    const std::string cone = std::string(QUELMIR_TEST_DATA) + "/sessions/conical_c_inch.files/cone_in.PS";
    for (bool planted : {true, false}) {
        SCOPED_TRACE(planted ? "a planted link" : "a full disk");
        FakeSystem sys;
        sys.variables = {{"QUELMIR_PYTHON", "fake-python"}, {"HOME", "/home/u"}};
        sys.programs = {"fake-python"};
        sys.folders = {"/home/u", "/w/kept"};
        sys.files = {{"/w/kept/.quelmir-simulate", "mark"}, {"/home/u/.profile", "mine"}};
        if (planted)
            sys.links = {{"/w/kept/driver.py", "/home/u/.profile"}};
        else
            sys.room = 0;
        SystemScope scope(sys);
        Dialogue d;
        EXPECT_EQ(simulate_command({cone, "--mesh", "quick", "--keep", "/w/kept"}, Paper::a4), 1);
        EXPECT_EQ(d.err.str(), "quelmir simulate: cannot write the model into /w/kept\n");
        EXPECT_EQ(sys.calls, std::vector<std::string>{"write_file /w/kept/driver.py"});
        EXPECT_EQ(sys.files, (std::map<std::string, std::string>{{"/w/kept/.quelmir-simulate", "mark"},
                                                                 {"/home/u/.profile", "mine"}}));
    }
}

}  // namespace
