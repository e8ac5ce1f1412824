// Renders PostScript with Ghostscript's bbox device, which reports the
// extent of everything marked on each page, in points (1/72 inch). Tests
// that render skip where gs is not installed, and fail there in CI
// (CI=true), whose set-up installs it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The exit status and the merged standard and error output of a shell command.
struct CommandResult {
    int status = -1;
    std::string output;
};

inline CommandResult run_command(const std::string& command)
{
    CommandResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.output.append(buffer, n);
    r.status = ::pclose(pipe);
    return r;
}

inline bool have_ghostscript() { return run_command("command -v gs >/dev/null 2>&1").status == 0; }

inline bool running_in_ci()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Ends the calling test (or fixture set-up) where gs is missing: a skip,
// or a failure in CI.
#define SKIP_WITHOUT_GHOSTSCRIPT()                                                     \
    do {                                                                               \
        if (!have_ghostscript()) {                                                     \
            if (running_in_ci())                                                       \
                FAIL() << "Ghostscript (gs) is required in CI and is not installed";   \
            GTEST_SKIP() << "Ghostscript (gs) is not installed: nothing is rendered";  \
        }                                                                              \
    } while (0)

// For tests that do nothing but render.
class Ghostscript : public testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_GHOSTSCRIPT(); }
};

// The marks on one page, points: lower left and upper right corners.
struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
    std::array<double, 4> edges() const { return {llx, lly, urx, ury}; }
};

struct Render {
    int status = -1;
    std::string output;      // console and error output of gs
    std::vector<Box> boxes;  // one a page
    // The box of a page, or all zeros where gs gave none.
    Box box(std::size_t page = 0) const { return page < boxes.size() ? boxes[page] : Box{}; }
};

inline Render ghostscript_bbox(const std::string& path)
{
    CommandResult run = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + path + "' 2>&1");
    Render r{run.status, run.output, {}};
    const std::string tag = "%%HiResBoundingBox:";
    for (auto at = r.output.find(tag); at != std::string::npos; at = r.output.find(tag, at + 1)) {
        Box b;
        if (std::istringstream(r.output.substr(at + tag.size(), 200)) >> b.llx >> b.lly >> b.urx >> b.ury)
            r.boxes.push_back(b);
    }
    return r;
}

// Renders `postscript` from a temporary file called `name`.
inline Render ghostscript_bbox_of_text(const std::string& postscript, const std::string& name)
{
    std::string path = testing::TempDir() + name;
    std::ofstream(path) << postscript;
    Render r = ghostscript_bbox(path);
    std::remove(path.c_str());
    return r;
}

// Exit status 0, no error message and a box for the page.
inline testing::AssertionResult rendered_cleanly(const Render& r)
{
    if (r.status != 0)
        return testing::AssertionFailure() << "gs exit status " << r.status << "\n" << r.output;
    if (r.output.find("Error") != std::string::npos)
        return testing::AssertionFailure() << r.output;
    if (r.boxes.empty())
        return testing::AssertionFailure() << "no bounding box\n" << r.output;
    return testing::AssertionSuccess();
}
