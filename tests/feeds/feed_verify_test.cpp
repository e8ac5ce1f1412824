// feed --verify with the full-wave check replaced: the refusal where
// openEMS is missing, the words each check gets, the figure read from the
// check's report, and the candidates ranked again by full wave with both
// columns.
#include "feeds/feed_command.h"
#include "feeds/feed_verify.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Ran {
    int status = -1;
    std::string out, err;
    std::vector<std::vector<std::string>> checks;
};

// The feed command on `words` with a check that answers from `efficiency`
// (% by call, in order) or is missing.
Ran run_feed(const std::string& words, bool available, const std::vector<double>& efficiency)
{
    Ran r;
    std::istringstream in;
    std::ostringstream out, err;
    FullWaveChecker checker;
    checker.available = [available] { return available; };
    checker.run = [&](const std::vector<std::string>& w, std::string& report) {
        std::size_t n = r.checks.size();
        r.checks.push_back(w);
        report = "Gain\nAperture efficiency, %                              " + std::to_string(efficiency.at(n))
                 + "       70.0\n";
        return 0;
    };
    std::vector<std::string> args;
    std::istringstream split(words);
    for (std::string w; split >> w;)
        args.push_back(w);
    {
        ConsoleScope scope(in, out, err);
        r.status = feed_command(args, CompanionOptions{}, &checker);
    }
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(FeedVerify, WithoutOpenEmsSaysWhatToInstallAndEndsWithOne)
{
    Ran r = run_feed("--freq 10368 --diameter 900 --fd 0.62 --verify", false, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("apt-get install openems python3-openems"), std::string::npos) << r.err;
    EXPECT_TRUE(r.checks.empty());
}

TEST(FeedVerify, MeshAndThreadsGoWithVerifyOnly)
{
    Ran r = run_feed("--freq 10368 --diameter 900 --fd 0.62 --mesh quick", true, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("go with --verify"), std::string::npos) << r.err;
    Ran bad = run_feed("--freq 10368 --diameter 900 --fd 0.62 --verify --mesh coarse", true, {});
    EXPECT_EQ(bad.status, 2);
}

// The three best are checked with the dish's words and the mesh asked, and
// ranked again: the third by the model comes first when full wave says so.
TEST(FeedVerify, ChecksTheThreeBestAndRanksThemByFullWave)
{
    Ran r = run_feed("--freq 10368 --diameter 900 --fd 0.62 --verify --mesh quick --threads 2", true,
                     {60.0, 65.0, 75.0});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.checks.size(), 3u);
    for (const auto& w : r.checks) {
        ASSERT_GE(w.size(), 9u);
        EXPECT_EQ(w[1], "--mesh");
        EXPECT_EQ(w[2], "quick");
        EXPECT_EQ(w[3], "--threads");
        EXPECT_EQ(w[5], "--fd");
        EXPECT_EQ(w[6], "0.62");
        EXPECT_EQ(w[8], "900");
    }
    auto table = r.out.find("FULL-WAVE CHECK OF THE 3 BEST (quelmir simulate, quick mesh)");
    ASSERT_NE(table, std::string::npos) << r.out;
    std::string rest = r.out.substr(table);
    // Rows: kind, full wave %, model %.
    std::vector<std::pair<double, double>> rows;
    std::istringstream lines(rest);
    for (std::string line; std::getline(lines, line);) {
        auto cut = line.find("  ", 10);
        double full = 0, model = 0;
        std::string pct;
        if (line.size() > 17 && cut != std::string::npos
            && std::istringstream(line.substr(17)) >> full >> pct >> model)
            rows.emplace_back(full, model);
    }
    ASSERT_EQ(rows.size(), 3u) << rest;
    EXPECT_GE(rows[0].first, rows[1].first);
    EXPECT_GE(rows[1].first, rows[2].first);
    // The model's third, which full wave puts first.
    EXPECT_LE(rows[0].second, rows[1].second) << rest;
    EXPECT_LE(rows[0].second, rows[2].second) << rest;
    EXPECT_NE(rest.find("BEST BY FULL WAVE: "), std::string::npos) << rest;
    EXPECT_NE(r.err.find("full-wave check 3 of 3"), std::string::npos) << r.err;
    // The templates it checks are its own work files: no notice names them.
    EXPECT_EQ(r.out.find("The template"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("quelmir-verify"), std::string::npos) << r.out;
}

TEST(FeedVerify, ReadsTheFullWaveColumnOfTheReport)
{
    EXPECT_DOUBLE_EQ(full_wave_efficiency("Spillover efficiency, %  78.3  89.4\nAperture efficiency, %     64.3       76.6\n"),
                     64.3);
    EXPECT_LT(full_wave_efficiency("no dish here\n"), 0);
}

}  // namespace
