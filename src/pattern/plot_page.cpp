/*
 * Draws the parts a graph panel is made of, in PostScript points, with Panel turning data values
 * into positions. A caller draws the frame, sets the clip, draws its curves, ends the clip with a
 * grestore and then adds legend and labels. curve hands back the points it drew, and Beside tests
 * candidate label positions against them and against the boxes already taken.
 */
#include "pattern/plot_page.h"

#include "print/number_text.h"

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

// Labels are 9-point Helvetica.
PlotBox label_box(double x, double y, const std::string& s, double align)
{
    // An align of 0 starts the text at x, 0.5 centres it and 1 ends it there: 50 points wide at x
    // 200 with align 1 gives a box from 149 to 201.
    double w = text_width(s, "Helvetica", 9) * ps_points_per_mm;
    double start = x - align * w;
    return {start - 1, y - 2, start + w + 1, y + 8};
}


// Whether the segment a-b passes through the box (Liang and Barsky's clip).
bool crosses(const Point& a, const Point& b, const PlotBox& box)
{
    // t runs from 0 at a to 1 at b, and the sides of the box narrow the part that can lie inside.
    // From (0, 5) to (10, 5) through a box with x from 4 to 6 and y from 0 to 10, t0 becomes 0.4
    // and t1 0.6, so it crosses.
    double t0 = 0, t1 = 1, dx = b.xc - a.xc, dy = b.yc - a.yc;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.xc - box.left, box.right - a.xc, a.yc - box.bottom, box.top - a.yc};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: there is no t to compute, and a start outside settles it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
        } else if (p[i] < 0) {
            t0 = std::max(t0, q[i] / p[i]);
        } else {
            t1 = std::min(t1, q[i] / p[i]);
        }
    }
    return t0 <= t1;
}

// A label that sits beside a vertical line through the panel: what it

}  // namespace

void frame(Page& pg, const Panel& p, double x_tick, double y_tick, const std::string& x_name,
           const std::string& y_name, int x_digits)
{
    pg.style(0.3, "");
    pg.color(0.75, 0.75, 0.75);
    // The ticks are summed up, so a small tolerance keeps rounding from dropping the last line;
    // the tick must be positive or the loop never ends.
    for (double v = p.x_lo; v <= p.x_hi + 1e-9; v += x_tick)
        pg.line(p.x(v), p.y(p.y_lo), p.x(v), p.y(p.y_hi));
    for (double v = p.y_lo; v <= p.y_hi + 1e-9; v += y_tick)
        pg.line(p.x(p.x_lo), p.y(v), p.x(p.x_hi), p.y(v));
    pg.color(0, 0, 0);
    pg.style(0.8, "");
    pg.rectangle(p.x(p.x_lo), p.y(p.y_lo), p.width * ps_points_per_mm, p.height * ps_points_per_mm);
    pg.font("Helvetica", 8);
    for (double v = p.x_lo; v <= p.x_hi + 1e-9; v += x_tick)
        pg.label(p.x(v), p.y(p.y_lo) - 10, general_figure(std::round(v * 100) / 100, x_digits), 0.5);
    for (double v = p.y_lo; v <= p.y_hi + 1e-9; v += y_tick)
        pg.label(p.x(p.x_lo) - 3, p.y(v) - 3, general_figure(v), 1);
    pg.font("Helvetica", 9);
    pg.label(p.x(0.5 * (p.x_lo + p.x_hi)), p.y(p.y_lo) - 22, x_name, 0.5);
    pg.pen().gsave(" ");
    pg.pen().translate(p.x(p.x_lo) - 24, p.y(0.5 * (p.y_lo + p.y_hi)), " ");
    pg.pen().rotate(verbatim("90"));
    pg.label(0, 0, y_name, 0.5);
    pg.pen().grestore();
}

void clip_to(Page& pg, const Panel& p)
{
    pg.clip(p.x(p.x_lo), p.y(p.y_lo), p.width * ps_points_per_mm, p.height * ps_points_per_mm);
}

Polyline curve(Page& pg, const Panel& p, const std::vector<double>& xs, const std::vector<double>& ys)
{
    Pen& pen = pg.pen();
    Polyline drawn;
    pen.newpath();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Far below the frame the clip hides it; keep the numbers small.
        double y = std::max(ys[i], p.y_lo - 10 * (p.y_hi - p.y_lo));
        if (i == 0)
            pen.move(p.x(xs[i]), p.y(y));
        else
            pen.line(p.x(xs[i]), p.y(y));
        // The clamped point is kept, so a null of minus infinity dB becomes finite: -440 on an
        // axis from -40 to 0.
        drawn.emplace_back(p.x(xs[i]), p.y(y));
    }
    pen.stroke();
    return drawn;
}

void Beside::label(Page& pg, double x, double gap, double y, bool left, const std::string& s)
{
    struct Try {
        double cost, y;
        bool left;
    };
    const double bottom = panel.y(panel.y_lo), top = panel.y(panel.y_hi);
    std::vector<Try> tries;
    for (bool side : {left, !left})
        for (double dy = 0; dy <= top - bottom; dy += 1)
            for (double sign : {1.0, -1.0}) {
                if (dy == 0 && sign < 0)
                    continue;
                // The other side only after every height on this one
                // within two lines of text.
                tries.push_back({dy + (side == left ? 0 : 24), y + sign * dy, side});
            }
    // Stable, so at equal cost the preferred side comes before the other and up before down.
    std::stable_sort(tries.begin(), tries.end(), [](const Try& a, const Try& b) { return a.cost < b.cost; });
    // Stands when no place is free: the label is then drawn where it was asked for, whatever it
    // covers.
    Try chosen = tries.front();
    for (const Try& t : tries) {
        PlotBox b = label_box(x + (t.left ? -gap : gap), t.y, s, t.left ? 1 : 0);
        if (b.left >= panel.x(panel.x_lo) && b.right <= panel.x(panel.x_hi) && b.bottom >= bottom
            && b.top <= top && is_free(b)) {
            chosen = t;
            break;
        }
    }
    double at = x + (chosen.left ? -gap : gap);
    taken.push_back(label_box(at, chosen.y, s, chosen.left ? 1 : 0));
    pg.label(at, chosen.y, s, chosen.left ? 1 : 0, true);
}

bool Beside::is_free(const PlotBox& b) const
{
    // Half the widest curve's line and a little white around it.
    const double margin = 1.5;
    const PlotBox wide{b.left - margin, b.bottom - margin, b.right + margin, b.top + margin};
    for (const PlotBox& t : taken)
        if (t.overlaps(b))
            return false;
    for (const Polyline& c : curves)
        for (std::size_t i = 1; i < c.size(); ++i)
            if (crosses(c[i - 1], c[i], wide))
                return false;
    return true;
}

void use(Page& pg, const Trace& t)
{
    pg.color(t.r, t.g, t.b);
    pg.style(t.width, t.dash);
}


// One row of legend entries starting at x, y (points).
void legend(Page& pg, double x, double y, const std::vector<Trace>& traces)
{
    pg.font("Helvetica", 9);
    for (const Trace& t : traces) {
        use(pg, t);
        pg.line(x, y + 3, x + 24, y + 3);
        pg.color(0, 0, 0);
        pg.label(x + 28, y, t.name);
        // A fixed step: the name starts 28 points in, so it has 122 before the next entry's line.
        x += 150;
    }
}

}  // namespace plot
