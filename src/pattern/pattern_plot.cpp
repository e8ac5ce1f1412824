/*
 * Draws the page from figures already worked out: the three pattern cuts in the upper panel and,
 * when there is a dish, the efficiencies against f/D in the lower one. Both panels follow the same
 * path: frame, curves inside a clip, legend, then marks whose labels are placed with the curves
 * and the marks' boxes in view. Page collects the PostScript text, and its pen also yields the
 * Drawing for callers that want one. The order of calls is the order of painting, so later strokes
 * lie over earlier ones.
 */
#include "pattern/pattern_plot.h"

#include "pattern/plot_page.h"
#include "print/number_text.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace plot;

namespace {

constexpr double deg = 57.29577951308232;  // degrees per radian

// The curves and the legend take their style from the same traces, so they cannot disagree. Colour
// and dash both differ, which keeps the cuts apart in a black and white print.
const Trace E_trace{"E-plane", 0, 0, 0, 1.2, ""};
const Trace H_trace{"H-plane", 0.8, 0, 0, 1.2, "6 3"};
const Trace D45_trace{"45 degrees", 0, 0, 0.8, 1.2, "1.5 2"};

void pattern_panel(Page& pg, const FeedAnalysis& feed, const DishReport* dish, const FeedAnalysis* reference)
{
    // The panel stands 25 mm from the left and 150 mm up, 170 mm wide and 90 mm high; its axes run
    // from 0 to 90 degrees and from -40 to 0 dB.
    Panel p{25, 150, 170, 90, 0, 90, -40, 0};
    frame(pg, p, 10, 5, "Angle off axis (degrees)", "Level below the peak (dB)", 3);
    const FeedPattern& f = feed.pattern;
    std::vector<double> theta;
    // Both ends count: 180 steps to 90 degrees make 181 samples.
    auto n = static_cast<std::size_t>(f.steps_90) + 1;
    for (std::size_t i = 0; i < n; ++i)
        theta.push_back(f.theta(i) * deg);
    // The cuts run on behind the feed, to 180 degrees; cutting them to n samples keeps them as
    // long as the list of angles they are drawn against.
    auto forward = [n](const std::vector<double>& v) { return std::vector<double>(v.begin(), v.begin() + static_cast<long>(n)); };
    // Curves that fall below -40 dB are cut off at the frame. The grestore after the last curve
    // lifts the clip again, without which the legend below the panel would not show.
    clip_to(pg, p);
    std::vector<Polyline> curves;
    if (reference) {
        const FeedPattern& rf = reference->pattern;
        std::vector<double> ref_theta, E, H, D45;
        for (std::size_t i = 0; i <= static_cast<std::size_t>(rf.steps_90); ++i) {
            ref_theta.push_back(rf.theta(i) * deg);
            E.push_back(reference->E_dB[i]);
            H.push_back(reference->H_dB[i]);
            D45.push_back(reference->D45_dB[i]);
        }
        // Drawn before the feed's own curves so that those lie on top. The thin width has to be
        // set after use(), which sets the trace's full one. These curves join the list as well, so
        // the labels take account of them.
        for (const auto& [trace, cut] : {std::pair{D45_trace, &D45}, std::pair{H_trace, &H}, std::pair{E_trace, &E}}) {
            use(pg, trace);
            pg.style(0.5, trace.dash);
            curves.push_back(curve(pg, p, ref_theta, *cut));
        }
    }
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
    // A dish deeper than f/D 0.25 has its rim beyond 90 degrees, off this axis, so it gets no rim
    // line; the caption with the edge taper is still written.
    if (edge <= 90) {
        pg.style(0.8, "4 2");
        pg.line(p.x(edge), p.y(-40), p.x(edge), p.y(0));
        pg.style(0.8, "");
        // Past 60 of the 90 degrees the labels go to the left of the rim line, where there is room
        // for them inside the panel.
        bool left = edge > 60;
        // The feed's own level at the rim on each principal plane, drawn
        // and labelled on the plot's scale, below the peak (the report's
        // figure is below the axis, which is the peak unless the axis is
        // a dip).
        const struct {
            double level;
            const char* plane;
            const Trace& t;
        } marks[] = {{dish->feed_E_dB, "E", E_trace}, {dish->feed_H_dB, "H", H_trace}};
        // The dish's levels count from the axis, the curves from the peak. If the axis has half
        // the peak's power the offset is about -3 dB, and a rim level of -10 dB is drawn at -13,
        // on the curve. It is 0 when the beam peaks on the axis.
        double peak_offset = 10 * std::log10(std::norm(feed.pattern.E[0]) / peak_power(feed.pattern));
        std::vector<PlotBox> taken;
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
            // True for E when E is the higher of the two and for H when E is the lower. On a tie E
            // counts as upper, so the two labels still part.
            bool upper = (m.plane[0] == 'E') == E_upper;
            beside.label(pg, p.x(edge), 5, p.y(level) + (upper ? 4 : -11),
                         left, std::string(m.plane) + " " + general_figure(level) + " dB");
        }
    }
    pg.label(p.x(0), p.y(-40) - 54,
             "Edge taper, with " + general_figure(dish->space_attenuation_dB) + " dB space attenuation: E-plane "
                 + general_figure(dish->taper_E_dB) + " dB, H-plane " + general_figure(dish->taper_H_dB) + " dB");
}

void efficiency_panel(Page& pg, const DishReport& dish)
{
    // The ends of the sweep are taken as its limits, so it must be in rising order and hold at
    // least two different values: the logarithm below needs a range above zero.
    double lo = dish.sweep.front().f_over_D;
    double hi = dish.sweep.back().f_over_D;
    // A round step giving at most a dozen ticks.
    double raw = (hi - lo) / 10;
    double decade = std::pow(10, std::floor(std::log10(raw)));
    double tick = decade;
    // For a sweep from 0.25 to 1, raw is 0.075 and the decade 0.01; 1, 2, 2.5 and 5 times that
    // fall short, so the tick is 0.1 and the axis runs from 0.2 to 1.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * decade >= raw) {
            tick = m * decade;
            break;
        }
    double start = std::floor(lo / tick) * tick;
    // The small allowance keeps rounding error from adding an empty tick when the sweep ends
    // exactly on one.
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
    // Both dots are reserved before either label is placed, so the first label already takes
    // account of the second dot.
    std::vector<PlotBox> taken;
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
    // The two labels stand at different heights, 8 and 18 on the percent scale, so they stay apart
    // even when the dish's f/D is close to the best one.
    mark(dish.f_over_D, dish.dish.aperture,
         "f/D " + general_figure(dish.f_over_D) + ": " + general_figure(100 * dish.dish.aperture) + " %", "4 2", 8);
    mark(dish.best.f_over_D, dish.best.dish.aperture,
         "best f/D " + general_figure(dish.best.f_over_D) + ": " + general_figure(100 * dish.best.dish.aperture) + " %", "1 2",
         18);
}

}  // namespace

std::string pattern_plot(const FeedAnalysis& feed, const DishReport* dish, const std::string& title,
                         const std::string& subtitle, Drawing* drawn, const FeedAnalysis* reference)
{
    Page pg;
    pg.os() << "%!PS-Adobe-3.0\n"
            << "%%Title: " << title << "\n"
            << "%%Creator: quelmir pattern\n"
            << "%%Pages: 1\n"
            << "%%EndComments\n"
            << "%%Page: 1 1\n";
    pg.pen().round_ends();
    // Shows a string on a white box so that curves do not run through it. The box starts 1 point
    // left of the text and 2 below its baseline, is 10 high and 2 wider than the string: 42 points
    // for a string of 40. The grestore brings the text's colour back before it is shown.
    pg.os() << "/boxshow { dup stringwidth pop currentpoint gsave 1 setgray 2 sub exch 1 sub exch\n"
            << "  3 -1 roll 2 add 10 rectfill grestore show } def\n";
    pg.font("Helvetica-Bold", 12);
    pg.label(20 * ps_points_per_mm, 262 * ps_points_per_mm, title);
    pg.font("Helvetica", 9);
    pg.label(20 * ps_points_per_mm, 256 * ps_points_per_mm, subtitle);
    pattern_panel(pg, feed, dish, reference);
    if (dish)
        efficiency_panel(pg, *dish);
    pg.pen().showpage();
    pg.os() << "%%EOF\n";
    // Taken after showpage, once the whole page has gone through the pen.
    if (drawn)
        *drawn = pg.pen().finish(title);
    return pg.text();
}

