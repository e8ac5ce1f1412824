// The drawing kit of the pattern command's plot: a PostScript page of
// points drawn with the pen, panels with framed and labelled axes, curves,
// legends, and labels placed where they hide no curve. Lengths of a panel
// are in mm, of the page in PostScript points.
#pragma once

#include "drawing/pen.h"

#include <sstream>
#include <string>
#include <vector>

namespace plot {

// A frame on the page, mm, and the ranges its axes show.
struct Panel {
    double left, bottom, width, height;
    double x_lo, x_hi, y_lo, y_hi;
    double x(double v) const { return (left + (v - x_lo) / (x_hi - x_lo) * width) * ps_points_per_mm; }
    double y(double v) const { return (bottom + (v - y_lo) / (y_hi - y_lo) * height) * ps_points_per_mm; }
};

// The page and the pen that draws it, in points; every line of a plot is
// a mark.
class Page {
public:
    Page() : pen_(os_, Ink::mark, Ink::mark)
    {
        os_.imbue(std::locale::classic());
        os_.setf(std::ios::fixed);
        os_.precision(2);
        pen_.unit(Pen::points);
    }
    std::ostream& os() { return os_; }
    Pen& pen() { return pen_; }
    std::string text() const { return os_.str(); }

    void font(const char* name, double size) { pen_.font(name, size, " "); }
    void color(double r, double g, double b) { pen_.rgb(r, g, b); }
    void line(double x1, double y1, double x2, double y2)
    {
        pen_.newpath(" ");
        pen_.move(x1, y1, " ");
        pen_.line(x2, y2, " ");
        pen_.stroke();
    }
    // Text at a point: align 0 left, 0.5 centred, 1 right; `boxed` on a
    // white ground, so that a curve under it does not hide it.
    void label(double x, double y, const std::string& s, double align = 0, bool boxed = false)
    {
        pen_.text(x, y, s, " ", align, boxed);
    }
    void style(double width, const char* dash)
    {
        pen_.width(width, " ");
        pen_.dash(dash);
    }
    // A circle of 2.5 points around x, y, stroked or filled.
    void dot(double x, double y, bool filled)
    {
        pen_.newpath(" ");
        pen_.arc(x, y, verbatim("2.5"), verbatim("0"), verbatim("360"), true, " ");
        if (filled)
            pen_.fill();
        else
            pen_.stroke();
    }
    // The frame of a panel, x, y, width and height in points.
    void rectangle(double x, double y, double w, double h)
    {
        pen_.newpath(" ");
        pen_.rectstroke(x, y, w, h);
    }
    void clip(double x, double y, double w, double h)
    {
        pen_.gsave(" ");
        pen_.newpath(" ");
        pen_.rectclip(x, y, w, h);
    }

private:
    std::ostringstream os_;
    Pen pen_;
};

// The frame of a panel with its grid every x_tick and y_tick, its
// figures (x in `x_digits` digits) and the axes' names.
void frame(Page& pg, const Panel& p, double x_tick, double y_tick, const std::string& x_name,
           const std::string& y_name, int x_digits);

// Clips what follows to the panel, inside a gsave.
void clip_to(Page& pg, const Panel& p);

// A curve as drawn, points.
using Polyline = std::vector<Point>;

// Strokes the curve through xs, ys in the panel's ranges (a point far
// below the frame held just under it) and returns it as drawn.
Polyline curve(Page& pg, const Panel& p, const std::vector<double>& xs, const std::vector<double>& ys);

// What a boxed label hides, points: boxshow's white box, 1 point past the
// text at each end, 2 below the baseline and 8 above.
struct PlotBox {
    double left, bottom, right, top;
    bool overlaps(const PlotBox& b) const { return left < b.right && b.left < right && bottom < b.top && b.bottom < top; }
};

// A label that sits beside a vertical line through the panel: what it
// must not hide.
struct Beside {
    const Panel& panel;
    const std::vector<Polyline>& curves;
    std::vector<PlotBox>& taken;  // earlier labels and the level marks

    // Shows `s` `gap` points to the right of the line at x (to its left
    // when `left`) with its baseline at y, or, when its box there would
    // hide a curve or an earlier label, at the nearest height, then on the
    // other side, where it hides neither and stays inside the panel.
    void label(Page& pg, double x, double gap, double y, bool left, const std::string& s);

private:
    bool is_free(const PlotBox& b) const;
};

struct Trace {
    const char* name;
    double r, g, b;
    double width;
    const char* dash;
};

// A trace's colour and line.
void use(Page& pg, const Trace& t);

// One row of legend entries starting at x, y (points).
void legend(Page& pg, double x, double y, const std::vector<Trace>& traces);

}  // namespace plot
