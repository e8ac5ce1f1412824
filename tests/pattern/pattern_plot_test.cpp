// The pattern plot as the program writes it: no label's white box hides a
// curve. The plot is read back from its PostScript: the curves are the
// paths drawn inside the panels' clips, the boxes those of boxshow around
// 9-point Helvetica labels.
#include "drawing/drawing.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Segment {
    double x1, y1, x2, y2;
};

struct Box {
    std::string text;
    double left, bottom, right, top;
};

// Points of the page.
struct Plot {
    std::vector<Segment> curves;
    std::vector<Box> boxes;
};

Plot read_plot(const std::string& ps)
{
    Plot plot;
    bool clipped = false;
    double x = 0, y = 0;
    for (const std::string& line : lines_of(ps)) {
        std::istringstream words(line);
        double a = 0, b = 0;
        std::string op;
        if (line.find("rectclip") != std::string::npos) {
            clipped = true;
        } else if (line == "grestore") {
            clipped = false;
        } else if (clipped && (words >> a >> b >> op) && (op == "moveto" || op == "lineto")) {
            if (op == "lineto")
                plot.curves.push_back({x, y, a, b});
            x = a;
            y = b;
        } else if (line.find(" boxshow") != std::string::npos) {
            std::istringstream at(line);
            at >> a >> b;
            std::size_t open = line.find('('), close = line.rfind(')');
            std::string text = line.substr(open + 1, close - open - 1);
            double w = text_width(text, "Helvetica", 9) * ps_points_per_mm;
            std::size_t shift = line.find("stringwidth pop ");
            double align = shift == std::string::npos ? 0 : -std::atof(line.c_str() + shift + 16);
            double start = a - align * w;
            plot.boxes.push_back({text, start - 1, b - 2, start + w + 1, b + 8});
        }
    }
    return plot;
}

// Whether the segment passes through the box, sampled every 0.05 point.
bool hides(const Box& b, const Segment& s)
{
    double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    int n = 1 + static_cast<int>(length / 0.05);
    for (int i = 0; i <= n; ++i) {
        double x = s.x1 + (s.x2 - s.x1) * i / n, y = s.y1 + (s.y2 - s.y1) * i / n;
        if (x > b.left && x < b.right && y > b.bottom && y < b.top)
            return true;
    }
    return false;
}

}  // namespace

TEST(PatternPlot, NoLabelHidesACurve)
{
    TempFolder folder("plot");
    const char* pyramid = "--freq 10368 --guide-h 22.86 --guide-e 10.16";
    const std::string cases[] = {
        // the rim at 58 degrees, its level labels right on the E and H curves
        std::string(pyramid) + " --mouth-h 135.2 --mouth-e 100.1 --length 150.4 --fd 0.45 --diameter 600",
        // the rim past 60 degrees, labels to the left
        std::string(pyramid) + " --mouth-h 135.2 --mouth-e 100.1 --length 150.4 --fd 0.3",
        // two close levels near the top
        std::string(pyramid) + " --mouth-h 60 --mouth-e 45 --length 40 --fd 0.9",
        std::string(pyramid) + " --mouth-h 40 --mouth-e 30 --length 20 --fd 0.35",
        "--freq 10000 --guide-dia 23 --mouth-dia 40 --length 12.8 --dual-mode --fd 0.45",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        ProgramRun r = run_quelmir("pattern " + args + " -o plot.ps", folder.path);
        ASSERT_EQ(r.status, 0) << r.err;
        Plot plot = read_plot(read_file(folder.path + "/plot.ps"));
        ASSERT_GT(plot.curves.size(), 1000u);
        ASSERT_GE(plot.boxes.size(), 3u);
        for (const Box& b : plot.boxes)
            for (const Segment& s : plot.curves)
                if (hides(b, s)) {
                    ADD_FAILURE() << "\"" << b.text << "\" hides the curve at " << s.x1 << " " << s.y1;
                    break;
                }
    }
}

// A horn too short for its mouth has a dip on the axis: the rim's levels,
// drawn on the plot's scale below the peak, are labelled on that scale
// too, the report's levels below the axis less the axis's own level.
TEST(PatternPlot, TheRimsLevelsAreLabelledOnTheScaleTheyAreDrawnOn)
{
    TempFolder folder("plot_dip");
    const std::string args = "pattern --freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135 --mouth-e 100 "
                             "--length 20 --fd 0.45";
    ProgramRun table = run_quelmir(args + " --table", folder.path);
    ProgramRun report = run_quelmir(args, folder.path);
    ProgramRun plot = run_quelmir(args + " -o plot.ps", folder.path);
    ASSERT_EQ(plot.status, 0) << plot.err;
    double axis = 0, E = 0, H = 0;
    for (const std::string& line : lines_of(table.out))
        if (line.rfind("0 ", 0) == 0)
            axis = std::atof(line.c_str() + 2);
    std::size_t at = report.out.find("Feed pattern at the edge: E-plane ");
    ASSERT_NE(at, std::string::npos) << report.out;
    std::sscanf(report.out.c_str() + at, "Feed pattern at the edge: E-plane %lf dB, H-plane %lf", &E, &H);
    ASSERT_LT(axis, -2) << "the axis is a dip";
    std::vector<double> labelled;
    for (const Box& b : read_plot(read_file(folder.path + "/plot.ps")).boxes)
        if (b.text.size() > 2 && (b.text[0] == 'E' || b.text[0] == 'H') && b.text[1] == ' ')
            labelled.push_back(std::atof(b.text.c_str() + 2));
    ASSERT_EQ(labelled.size(), 2u);
    EXPECT_NEAR(labelled[0], E + axis, 0.011);
    EXPECT_NEAR(labelled[1], H + axis, 0.011);
}
