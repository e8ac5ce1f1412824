#include "pattern/pattern_plot.h"

#include "drawing/pen.h"
#include "print/number_text.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr double deg = 57.29577951308232;  // degrees per radian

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

void frame(Page& pg, const Panel& p, double x_tick, double y_tick, const std::string& x_name,
           const std::string& y_name, int x_digits)
{
    pg.style(0.3, "");
    pg.color(0.75, 0.75, 0.75);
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

// A curve as drawn, points.
using Polyline = std::vector<Point>;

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
        drawn.emplace_back(p.x(xs[i]), p.y(y));
    }
    pen.stroke();
    return drawn;
}

// What a boxed label hides, points: boxshow's white box, 1 point past the
// text at each end, 2 below the baseline and 8 above.
struct Box {
    double left, bottom, right, top;
    bool overlaps(const Box& b) const { return left < b.right && b.left < right && bottom < b.top && b.bottom < top; }
};

// Labels are 9-point Helvetica.
Box label_box(double x, double y, const std::string& s, double align)
{
    double w = text_width(s, "Helvetica", 9) * ps_points_per_mm;
    double start = x - align * w;
    return {start - 1, y - 2, start + w + 1, y + 8};
}

// Whether the segment a-b passes through the box (Liang and Barsky's clip).
bool crosses(const Point& a, const Point& b, const Box& box)
{
    double t0 = 0, t1 = 1, dx = b.xc - a.xc, dy = b.yc - a.yc;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.xc - box.left, box.right - a.xc, a.yc - box.bottom, box.top - a.yc};
    for (int i = 0; i < 4; ++i) {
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
// says, where it would go, and what it must not hide.
struct Beside {
    const Panel& panel;
    const std::vector<Polyline>& curves;
    std::vector<Box>& taken;  // earlier labels and the level marks

    // Shows `s` `gap` points to the right of the line at x (to its left
    // when `left`) with its baseline at y, or, when its box there would
    // hide a curve or an earlier label, at the nearest height, then on the
    // other side, where it hides neither and stays inside the panel.
    void label(Page& pg, double x, double gap, double y, bool left, const std::string& s)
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
        std::stable_sort(tries.begin(), tries.end(), [](const Try& a, const Try& b) { return a.cost < b.cost; });
        Try chosen = tries.front();
        for (const Try& t : tries) {
            Box b = label_box(x + (t.left ? -gap : gap), t.y, s, t.left ? 1 : 0);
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

private:
    bool is_free(const Box& b) const
    {
        // Half the widest curve's line and a little white around it.
        const double margin = 1.5;
        const Box wide{b.left - margin, b.bottom - margin, b.right + margin, b.top + margin};
        for (const Box& t : taken)
            if (t.overlaps(b))
                return false;
        for (const Polyline& c : curves)
            for (std::size_t i = 1; i < c.size(); ++i)
                if (crosses(c[i - 1], c[i], wide))
                    return false;
        return true;
    }
};

struct Trace {
    const char* name;
    double r, g, b;
    double width;
    const char* dash;
};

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
        x += 150;
    }
}

const Trace E_trace{"E-plane", 0, 0, 0, 1.2, ""};
const Trace H_trace{"H-plane", 0.8, 0, 0, 1.2, "6 3"};
const Trace D45_trace{"45 degrees", 0, 0, 0.8, 1.2, "1.5 2"};

void pattern_panel(Page& pg, const FeedAnalysis& feed, const DishReport* dish)
{
    Panel p{25, 150, 170, 90, 0, 90, -40, 0};
    frame(pg, p, 10, 5, "Angle off axis (degrees)", "Level below the peak (dB)", 3);
    const FeedPattern& f = feed.pattern;
    std::vector<double> theta;
    auto n = static_cast<std::size_t>(f.steps_90) + 1;
    for (std::size_t i = 0; i < n; ++i)
        theta.push_back(f.theta(i) * deg);
    auto forward = [n](const std::vector<double>& v) { return std::vector<double>(v.begin(), v.begin() + static_cast<long>(n)); };
    clip_to(pg, p);
    std::vector<Polyline> curves;
    use(pg, D45_trace);
    curves.push_back(curve(pg, p, theta, forward(feed.D45_dB)));
    use(pg, H_trace);
    curves.push_back(curve(pg, p, theta, forward(feed.H_dB)));
    use(pg, E_trace);
    curves.push_back(curve(pg, p, theta, forward(feed.E_dB)));
    pg.pen().grestore();
    legend(pg, p.x(0), p.y(-40) - 40, {E_trace, H_trace, D45_trace});
    if (!dish)
        return;

    double edge = dish->dish.edge_angle * deg;
    pg.font("Helvetica", 9);
    pg.color(0, 0, 0);
    if (edge <= 90) {
        pg.style(0.8, "4 2");
        pg.line(p.x(edge), p.y(-40), p.x(edge), p.y(0));
        pg.style(0.8, "");
        bool left = edge > 60;
        // The feed's own level at the rim on each principal plane.
        const struct {
            double level;
            const char* plane;
            const Trace& t;
        } marks[] = {{dish->feed_E_dB, "E", E_trace}, {dish->feed_H_dB, "H", H_trace}};
        double peak_offset = 10 * std::log10(std::norm(feed.pattern.E[0]) / peak_power(feed.pattern));
        std::vector<Box> taken;
        for (const auto& m : marks) {
            double level = m.level + peak_offset;
            if (level >= -40)
                taken.push_back({p.x(edge) - 3.5, p.y(level) - 3.5, p.x(edge) + 3.5, p.y(level) + 3.5});
        }
        Beside beside{p, curves, taken};
        beside.label(pg, p.x(edge), 3, p.y(-2.5), left, "dish rim " + general_figure(edge) + " degrees");
        // The upper mark's label goes above it, the lower one's below, so
        // that two close levels keep both labels readable.
        bool E_upper = dish->feed_E_dB >= dish->feed_H_dB;
        for (const auto& m : marks) {
            double level = m.level + peak_offset;
            if (level < -40)
                continue;
            use(pg, m.t);
            pg.style(1, "");
            pg.dot(p.x(edge), p.y(level), false);
            pg.color(0, 0, 0);
            bool upper = (m.plane[0] == 'E') == E_upper;
            beside.label(pg, p.x(edge), 5, p.y(level) + (upper ? 4 : -11),
                         left, std::string(m.plane) + " " + general_figure(m.level) + " dB");
        }
    }
    pg.label(p.x(0), p.y(-40) - 54,
             "Edge taper, with " + general_figure(dish->space_attenuation_dB) + " dB space attenuation: E-plane "
                 + general_figure(dish->taper_E_dB) + " dB, H-plane " + general_figure(dish->taper_H_dB) + " dB");
}

void efficiency_panel(Page& pg, const DishReport& dish)
{
    double lo = dish.sweep.front().f_over_D;
    double hi = dish.sweep.back().f_over_D;
    // A round step giving at most a dozen ticks.
    double raw = (hi - lo) / 10;
    double decade = std::pow(10, std::floor(std::log10(raw)));
    double tick = decade;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * decade >= raw) {
            tick = m * decade;
            break;
        }
    double start = std::floor(lo / tick) * tick;
    double stop = std::ceil(hi / tick - 1e-9) * tick;
    Panel p{25, 40, 170, 70, start, stop, 0, 100};
    frame(pg, p, tick, 10, "f/D of the dish", "Efficiency (%)", 3);
    std::vector<double> fd, spill, illum, ap;
    for (const SweepPoint& s : dish.sweep) {
        fd.push_back(s.f_over_D);
        spill.push_back(100 * s.dish.spillover);
        illum.push_back(100 * s.dish.illumination());
        ap.push_back(100 * s.dish.aperture);
    }
    const Trace spill_trace{"spillover", 0.8, 0, 0, 1.2, "6 3"};
    const Trace illum_trace{"illumination", 0, 0, 0.8, 1.2, "1.5 2"};
    const Trace ap_trace{"aperture (product)", 0, 0, 0, 1.6, ""};
    clip_to(pg, p);
    std::vector<Polyline> curves;
    use(pg, spill_trace);
    curves.push_back(curve(pg, p, fd, spill));
    use(pg, illum_trace);
    curves.push_back(curve(pg, p, fd, illum));
    use(pg, ap_trace);
    curves.push_back(curve(pg, p, fd, ap));
    pg.pen().grestore();
    legend(pg, p.x(start), p.y(0) - 40, {ap_trace, spill_trace, illum_trace});

    pg.font("Helvetica", 9);
    pg.color(0, 0, 0);
    std::vector<Box> taken;
    for (const auto& [f, eff] : {std::pair(dish.f_over_D, dish.dish.aperture),
                                 std::pair(dish.best.f_over_D, dish.best.dish.aperture)})
        taken.push_back({p.x(f) - 3, p.y(100 * eff) - 3, p.x(f) + 3, p.y(100 * eff) + 3});
    auto mark = [&](double f, double eff, const std::string& text, const char* dash, double y) {
        pg.style(0.8, dash);
        pg.line(p.x(f), p.y(0), p.x(f), p.y(100));
        pg.style(0.8, "");
        pg.dot(p.x(f), p.y(100 * eff), true);
        bool right = (f - start) / (stop - start) > 0.7;
        Beside{p, curves, taken}.label(pg, p.x(f), 3, p.y(y), right, text);
    };
    mark(dish.f_over_D, dish.dish.aperture,
         "f/D " + general_figure(dish.f_over_D) + ": " + general_figure(100 * dish.dish.aperture) + " %", "4 2", 8);
    mark(dish.best.f_over_D, dish.best.dish.aperture,
         "best f/D " + general_figure(dish.best.f_over_D) + ": " + general_figure(100 * dish.best.dish.aperture) + " %", "1 2",
         18);
}

}  // namespace

std::string pattern_plot(const FeedAnalysis& feed, const DishReport* dish, const std::string& title,
                         const std::string& subtitle, Drawing* drawn)
{
    Page pg;
    pg.os() << "%!PS-Adobe-3.0\n"
            << "%%Title: " << title << "\n"
            << "%%Creator: quelmir pattern\n"
            << "%%Pages: 1\n"
            << "%%EndComments\n"
            << "%%Page: 1 1\n";
    pg.pen().round_ends();
    pg.os() << "/boxshow { dup stringwidth pop currentpoint gsave 1 setgray 2 sub exch 1 sub exch\n"
            << "  3 -1 roll 2 add 10 rectfill grestore show } def\n";
    pg.font("Helvetica-Bold", 12);
    pg.label(20 * ps_points_per_mm, 262 * ps_points_per_mm, title);
    pg.font("Helvetica", 9);
    pg.label(20 * ps_points_per_mm, 256 * ps_points_per_mm, subtitle);
    pattern_panel(pg, feed, dish);
    if (dish)
        efficiency_panel(pg, *dish);
    pg.pen().showpage();
    pg.os() << "%%EOF\n";
    if (drawn)
        *drawn = pg.pen().finish(title);
    return pg.text();
}
