// Test helpers shared by the choke-ring and scalar feeds' tables, which
// have one format: a hand-made table of a feed with a closed form, a text
// less one of its lines, the check that a shipped folder is built in word
// for word, and the generator's own figures for a table read back.
#pragma once

#include "feeds/choke_table.h"
#include "feeds/embedded_files.h"

#include "support/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// `header`, then E = H = cos^2 theta in front of the mouth and nothing
// behind it at each frequency of `ratios` (f/f0): its whole sphere holds
// pi int 2 cos^4 sin = 2 pi / 5.
inline std::string cos2_table(const std::string& header, const std::vector<double>& ratios)
{
    const double pi = 3.14159265358979323846;
    std::ostringstream t;
    t << header;
    for (double r : ratios)
        t << "# power " << r << " " << 2 * pi / 5 << "\n";
    t.precision(9);
    for (double r : ratios)
        for (int deg = 0; deg <= 180; ++deg) {
            double c = deg <= 90 ? std::pow(std::cos(deg * pi / 180), 2) : 0.0;
            t << r << " " << deg << " " << c << " 0 " << c << " 0\n";
        }
    return t.str();
}

// The text less its first line that starts with `start`.
inline std::string without(std::string text, const std::string& start)
{
    auto at = text.find(start);
    text.erase(at, text.find('\n', at) + 1 - at);
    return text;
}

// A folder of the shipped tables, share/feeds/KIND.
inline std::filesystem::path shipped_folder(const std::string& kind)
{
    return std::filesystem::path(QUELMIR_TEST_DATA) / ".." / "share" / "feeds" / kind;
}

// Every table in `folder` (NAME.txt, not its companions NAME.KIND.txt) is
// among `built_in` word for word, and all of them, and at least one, read
// (`read` of them, `problems` naming those that did not).
inline void expect_built_in_word_for_word(const std::filesystem::path& folder, const std::vector<EmbeddedFile>& built_in,
                                          std::size_t read, const std::vector<std::string>& problems)
{
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::size_t on_disk = 0;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(folder, e)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".txt" || name.find('.') != name.rfind('.'))
            continue;
        ++on_disk;
        bool found = false;
        for (const EmbeddedFile& f : built_in)
            if (entry.path().stem() == f.name) {
                found = true;
                EXPECT_EQ(std::string(f.text), read_file(entry.path().string())) << name;
            }
        EXPECT_TRUE(found) << name << " is not built in";
    }
    EXPECT_EQ(read, on_disk);
    EXPECT_GE(on_disk, 1u) << folder;
}

// The generator's figures for a design, NAME.efficiency.txt in `folder`:
// f/D, aperture efficiency with the feed at its best position, and that
// position in wavelengths ahead of the mouth, each against the fit of the
// design's pattern `p` at f/f0 = 1; `also` checks more of each row. The
// rows read.
inline int expect_generator_figures(const std::filesystem::path& folder, const std::string& name, const FeedPattern& p,
                                    const std::function<void(double fd, const ChokeFit& fit)>& also = {})
{
    std::filesystem::path figures = folder / (name + ".efficiency.txt");
    std::string text = read_file(figures.string());
    EXPECT_FALSE(text.empty()) << figures;
    int rows = 0;
    for (const std::string& line : lines_of(text)) {
        if (line.empty() || line[0] == '#')
            continue;
        double fd = 0, efficiency = 0, position = 0;
        if (!(std::istringstream(line) >> fd >> efficiency >> position)) {
            ADD_FAILURE() << figures << ": " << line;
            return rows;
        }
        ChokeFit fit = choke_fit(p, fd);
        EXPECT_NEAR(fit.dish.aperture, efficiency, 0.001) << name << " at f/D " << fd;
        EXPECT_NEAR(fit.position, position, 0.005) << name << " at f/D " << fd;
        if (also)
            also(fd, fit);
        ++rows;
    }
    return rows;
}
