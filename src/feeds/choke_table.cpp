#include "feeds/choke_table.h"

#include "pattern/ideal_feed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>

namespace {

constexpr int table_samples = 181;  // 0 to 180 degrees at 1 degree
constexpr int steps_per_degree = 4;

// The number after `label` in the header's text, or NaN.
std::optional<double> header_figure(const std::string& header, const std::string& label)
{
    auto at = header.find(label);
    if (at == std::string::npos)
        return std::nullopt;
    const char* start = header.c_str() + at + label.size();
    char* end = nullptr;
    double v = std::strtod(start, &end);
    return end == start || !std::isfinite(v) ? std::nullopt : std::optional<double>(v);
}

bool read_design(const std::string& header, ChokeDesign& d)
{
    std::optional<double> D = header_figure(header, "diameter D "), w = header_figure(header, "width w "),
                          h = header_figure(header, "depth h "), s = header_figure(header, "set-back s "),
                          wall = header_figure(header, "walls ");
    for (const std::optional<double>* v : {&D, &w, &h, &s, &wall})
        if (!*v || !(**v >= 0 && **v < 10))
            return false;
    d.D = *D;
    d.w = *w;
    d.h = *h;
    d.s = *s;
    d.wall = *wall;
    d.tube_closed = header_figure(header, "the tube is closed ");
    d.launch = header_figure(header, "launched ");
    return d.D > 0 && d.w > 0 && d.h > 0;
}

}  // namespace

const ChokeCuts* ChokeTable::at(double ratio) const
{
    // Ratios come from decimal text, hence the tolerance. The pointer is into this table's cuts
    // and lasts only as long as they do.
    for (const ChokeCuts& c : cuts)
        if (std::fabs(c.ratio - ratio) < 1e-6)
            return &c;
    return nullptr;
}

Status read_feed_table(const std::string& text, FeedTableText& table)
{
    FeedTableText t;
    std::map<long, double> power;
    std::map<long, ChokeCuts> rows;
    auto key = [](double ratio) { return std::lround(ratio * 10000); };
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "#") {
            std::string label;
            double ratio = 0, p = 0;
            std::istringstream copy(line.substr(1));
            if (copy >> label && label == "power" && copy >> ratio >> p)
                power[key(ratio)] = p;
            t.header += line.substr(1) + " ";
            continue;
        }
        double ratio = 0, theta = 0, er = 0, ei = 0, hr = 0, hi = 0;
        std::istringstream values(line);
        if (!(values >> ratio >> theta >> er >> ei >> hr >> hi)) {
            return data_error("line " + std::to_string(number) + " is not six numbers");
        }
        ChokeCuts& c = rows[key(ratio)];
        c.ratio = ratio;
        if (std::lround(theta) != static_cast<long>(c.E.size()) || std::fabs(theta - std::round(theta)) > 1e-9) {
            return data_error("line " + std::to_string(number) + ": the angles must run from 0 to 180 in steps of 1 degree");
        }
        c.E.emplace_back(er, ei);
        c.H.emplace_back(hr, hi);
    }
    for (auto& [k, c] : rows) {
        if (c.E.size() != table_samples) {
            return data_error("the cuts at f/f0 = " + std::to_string(c.ratio) + " do not reach 180 degrees");
        }
        auto p = power.find(k);
        if (p == power.end() || !(p->second > 0)) {
            return data_error("no whole-sphere power for f/f0 = " + std::to_string(c.ratio));
        }
        c.sphere_power = p->second;
        t.cuts.push_back(c);
    }
    bool centre = false;
    for (const ChokeCuts& c : t.cuts)
        centre = centre || std::fabs(c.ratio - 1.0) < 1e-6;
    if (!centre) {
        return data_error("no cuts at f/f0 = 1");
    }
    table = std::move(t);
    return std::nullopt;
}

std::optional<double> table_header_figure(const std::string& header, const std::string& label)
{
    return header_figure(header, label);
}

Status read_choke_table(const std::string& name, const std::string& text, ChokeTable& table)
{
    FeedTableText read;
    if (Status refused = read_feed_table(text, read))
        return refused;
    ChokeTable t;
    t.design.name = name;
    if (!read_design(read.header, t.design))
        return data_error("its header gives no design (D, w, h, s and walls)");
    t.cuts = std::move(read.cuts);
    table = std::move(t);
    return std::nullopt;
}

FeedPattern choke_pattern(const ChokeCuts& cuts, double wavelength0)
{
    // 721 samples at quarter degrees, both ends included.
    std::size_t n = 2 * 90 * steps_per_degree + 1;
    std::vector<Complex> E(n), H(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Capped at 179 so that j + 1 stays inside the cut. Sample 42 gives j = 10 and part 0.5,
        // halfway from 10 to 11 degrees; sample 720 gives j = 179 and part 1, which is the 180
        // degree value itself.
        std::size_t j = std::min<std::size_t>(i / steps_per_degree, table_samples - 2);
        double part = static_cast<double>(i - j * steps_per_degree) / steps_per_degree;
        E[i] = cuts.E[j] + part * (cuts.E[j + 1] - cuts.E[j]);
        H[i] = cuts.H[j] + part * (cuts.H[j + 1] - cuts.H[j]);
    }
    FeedPattern p = two_cut_feed(wavelength0 / cuts.ratio, std::move(E), std::move(H));
    // The cuts miss the sphere's cross-polar ripple between the planes:
    // the table's own whole-sphere power stands in for theirs, so that
    // the aperture efficiency is referred to all that the feed radiates.
    double cut_power = 0;
    // The trapezoidal rule over theta, with half weight at the two ends and sin(theta) for the
    // size of each ring.
    for (std::size_t i = 0; i < n; ++i) {
        double w = (i == 0 || i + 1 == n) ? 0.5 : 1.0;
        cut_power += w * p.power_ring[i] * std::sin(p.theta(i));
    }
    cut_power *= p.step();
    double scale = cuts.sphere_power / cut_power;
    for (double& v : p.power_ring)
        v *= scale;
    return p;
}

DishIllumination choke_at(const FeedPattern& feed, double f_over_D, double position)
{
    // The dish code's focus lies behind the mouth: the position ahead of it.
    return DishEfficiency(feed, -position).at(f_over_D);
}

ChokeFit choke_fit(const FeedPattern& feed, double f_over_D)
{
    // Positions i * 0.002 wavelengths, i from -300 to 600: every tenth,
    // then each within ten of the best of those. The efficiency against
    // the position has one broad peak, a tenth of a wavelength and more
    // across, so that the fine search finds the best of all 901 (the
    // shipped designs' tables check it at every f/D they list).
    const int first = -300, last = 600, coarse = 10;
    FocusSweep sweep(feed);
    auto at = [&](int i) {
        double position = 0.002 * i;
        // The dish code's focus lies behind the mouth: the position ahead of it.
        return ChokeFit{position, sweep.at(-position, f_over_D)};
    };
    ChokeFit best = at(first);
    int best_i = first;
    for (int i = first + coarse; i <= last; i += coarse) {
        ChokeFit fit = at(i);
        if (fit.dish.aperture > best.dish.aperture) {
            best = fit;
            best_i = i;
        }
    }
    int lo = std::max(first, best_i - coarse + 1), hi = std::min(last, best_i + coarse - 1);
    ChokeFit fine = at(lo);
    for (int i = lo + 1; i <= hi; ++i) {
        ChokeFit fit = i == best_i ? best : at(i);
        if (fit.dish.aperture > fine.dish.aperture)
            fine = fit;
    }
    return fine;
}
