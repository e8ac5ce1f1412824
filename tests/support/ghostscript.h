// Renders PostScript with Ghostscript: its bbox device reports the extent
// of everything marked on each page, in points (1/72 inch), and its
// pgmraw device gives each page's pixels. Tests that need gs (or another
// converter, such as pstoedit) skip where it is not installed, and fail
// there in CI (CI=true), whose set-up installs it.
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

inline bool have_tool(const std::string& name)
{
    return run_command("command -v " + name + " >/dev/null 2>&1").status == 0;
}

inline bool running_in_ci()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Whether a check that needs the program `tool` can run: false where it is
// missing, which in CI is a failure of the calling test as well.
inline bool use_tool(const std::string& tool)
{
    if (have_tool(tool))
        return true;
    if (running_in_ci())
        ADD_FAILURE() << tool << " is required in CI and is not installed";
    return false;
}

// Ends the calling test (or fixture set-up) where the program `tool` is
// missing: a skip, or a failure in CI.
#define SKIP_WITHOUT_TOOL(tool)                                                        \
    do {                                                                               \
        if (!have_tool(tool)) {                                                        \
            if (running_in_ci())                                                       \
                FAIL() << tool << " is required in CI and is not installed";           \
            GTEST_SKIP() << tool << " is not installed: nothing is converted";         \
        }                                                                              \
    } while (0)
#define SKIP_WITHOUT_GHOSTSCRIPT() SKIP_WITHOUT_TOOL("gs")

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

// The boxes that the bbox device reported, less the shift of the origin.
inline Render bbox_render(const CommandResult& run, double shift_x = 0, double shift_y = 0)
{
    Render r{run.status, run.output, {}};
    const std::string tag = "%%HiResBoundingBox:";
    for (auto at = r.output.find(tag); at != std::string::npos; at = r.output.find(tag, at + 1)) {
        Box b;
        if (std::istringstream(r.output.substr(at + tag.size(), 200)) >> b.llx >> b.lly >> b.urx >> b.ury)
            r.boxes.push_back({b.llx - shift_x, b.lly - shift_y, b.urx - shift_x, b.ury - shift_y});
    }
    return r;
}

inline Render ghostscript_bbox(const std::string& path)
{
    return bbox_render(run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + path + "' 2>&1"));
}

// The same on a page of width x height points whose origin is moved
// shift_x, shift_y points on every page, so that marks below or left of
// the origin count; the boxes are given back in the file's own page
// coordinates.
inline Render ghostscript_bbox(const std::string& path, double width, double height, double shift_x, double shift_y)
{
    std::ostringstream command;
    command << "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -dDEVICEWIDTHPOINTS=" << width
            << " -dDEVICEHEIGHTPOINTS=" << height << " -dFIXEDMEDIA -c '<< /BeginPage { pop " << shift_x << " "
            << shift_y << " translate } >> setpagedevice' -f '" << path << "' 2>&1";
    return bbox_render(run_command(command.str()), shift_x, shift_y);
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

// The pixels of a page, one byte each from black (0) to white (255), row 0
// at the top.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey;
    bool ink(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < width && row < height && grey[row * width + column] < 128;
    }
};

inline Raster read_pgm(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Raster r;
    f >> magic;
    auto number = [&f](int& n) {
        while (f >> std::ws && f.peek() == '#')
            f.ignore(1 << 20, '\n');
        f >> n;
    };
    number(r.width);
    number(r.height);
    number(maxval);
    f.get();
    if (magic != "P5" || r.width <= 0 || r.height <= 0)
        return Raster{};
    r.grey.resize(static_cast<std::size_t>(r.width) * r.height);
    f.read(reinterpret_cast<char*>(r.grey.data()), static_cast<std::streamsize>(r.grey.size()));
    return r;
}

// Every page of the file at `dpi` on a canvas of width x height pixels,
// the page origin moved `shift_x`, `shift_y` points up and to the right
// on each page, so that a drawing below or left of the origin shows.
inline std::vector<Raster> ghostscript_raster(const std::string& path, double dpi, int width, int height,
                                              double shift_x = 0, double shift_y = 0)
{
    std::string stem = path + ".raster";
    std::ostringstream command;
    command << "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r" << dpi << " -g" << width << "x" << height
            << " -dFIXEDMEDIA '-sOutputFile=" << stem << "-%03d.pgm' -c '<< /BeginPage { pop " << shift_x << " "
            << shift_y << " translate } >> setpagedevice' -f '" << path << "' 2>&1";
    CommandResult run = run_command(command.str());
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<Raster> pages;
    for (int n = 1;; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "-%03d.pgm", n);
        std::string page = stem + name;
        if (!std::ifstream(page))
            break;
        pages.push_back(read_pgm(page));
        std::remove(page.c_str());
    }
    return pages;
}
