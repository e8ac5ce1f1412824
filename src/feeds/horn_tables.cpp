#include "feeds/horn_tables.h"

#include "feeds/embedded_files.h"
#include "pattern/ideal_feed.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

constexpr std::size_t table_samples = 181;  // 0 to 180 degrees at 1 degree
// Nodes whose coordinates differ by less than this (wavelengths) lie on
// the same grid line: the templates round lengths to three figures.
constexpr double same_line = 0.02;

// The aperture model's cut at whole degrees, E(0) = 1.
void degree_cuts(const FeedPattern& p, std::vector<Complex>& E, std::vector<Complex>& H)
{
    Complex ref = p.E[0];
    E.resize(table_samples);
    H.resize(table_samples);
    auto per_degree = static_cast<std::size_t>(p.steps_90 / 90);
    for (std::size_t j = 0; j < table_samples; ++j) {
        E[j] = p.E[j * per_degree] / ref;
        H[j] = p.H[j * per_degree] / ref;
    }
}

FeedPattern aperture_pattern(HornFamily family, const std::vector<double>& size, double wavelength)
{
    if (family == HornFamily::pyramidal) {
        PyramidDimensions d;
        d.wavelength = wavelength;
        d.H_wg = size[0] * wavelength;
        d.E_wg = size[1] * wavelength;
        d.H_aperture = size[2] * wavelength;
        d.E_aperture = size[3] * wavelength;
        d.axial_length = size[4] * wavelength;
        return sample_pattern(PyramidAperture(d), wavelength);
    }
    ConeDimensions d;
    d.wavelength = wavelength;
    d.guide_dia = size[0] * wavelength;
    // The open guide's run was a cone 0.1 mm wider at its end than its
    // guide; the model it corrects is the plain tube.
    d.mouth_dia = family == HornFamily::open_guide ? d.guide_dia : size[1] * wavelength;
    d.axial_length = size[2] * wavelength;
    return sample_pattern(ConeAperture(d), wavelength);
}

double cuts_power(const FeedPattern& p)
{
    double total = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        double w = (i == 0 || i + 1 == p.size()) ? 0.5 : 1.0;
        total += w * p.power_ring[i] * std::sin(p.theta(i));
    }
    return total * p.step();
}

std::vector<double> grid_point(const HornNode& n)
{
    if (n.family == HornFamily::pyramidal)
        return {n.size[2], n.size[3], n.size[4]};
    if (n.family == HornFamily::conical)
        return {n.size[1], n.size[2]};
    return {n.size[0]};
}

HornTables read_shipped()
{
    HornTables t;
    for (const EmbeddedFile& f : shipped_horn_tables_text()) {
        HornNode n;
        std::string why;
        if (read_horn_node(f.name, f.text, n, why))
            t.nodes.push_back(std::move(n));
        else
            t.refused.push_back(std::string(f.name) + ": " + why);
    }
    return t;
}

// Where x lies among the sorted grid values: the lower index and the
// weight of the upper one, held at the ends.
void bracket(const std::vector<double>& axis, double x, std::size_t& i, double& w)
{
    if (axis.size() == 1 || x <= axis.front()) {
        i = 0;
        w = 0;
        return;
    }
    if (x >= axis.back()) {
        i = axis.size() - 2;
        w = 1;
        return;
    }
    i = static_cast<std::size_t>(std::upper_bound(axis.begin(), axis.end(), x) - axis.begin()) - 1;
    w = (x - axis[i]) / (axis[i + 1] - axis[i]);
}

const HornNode* node_at(const HornTables& t, HornFamily family, const std::vector<double>& point)
{
    for (const HornNode& n : t.nodes) {
        if (n.family != family)
            continue;
        std::vector<double> g = grid_point(n);
        bool same = true;
        for (std::size_t k = 0; k < g.size(); ++k)
            same = same && std::fabs(g[k] - point[k]) < same_line;
        if (same)
            return &n;
    }
    return nullptr;
}

// The corrected pattern: the aperture model's, E(0) = 1, plus the nodes'
// difference interpolated at `point`.
FeedPattern corrected(FeedPattern ap, HornFamily family, const std::vector<double>& point, const HornTables& tables,
                      bool* used)
{
    std::vector<std::vector<double>> axes = tables.axes(family);
    if (used)
        *used = !axes.empty();
    if (axes.empty())
        return ap;
    std::size_t dims = axes.size();
    std::vector<std::size_t> lo(dims);
    std::vector<double> w(dims);
    for (std::size_t k = 0; k < dims; ++k)
        bracket(axes[k], point[k], lo[k], w[k]);
    std::vector<Complex> dE(table_samples, 0.0), dH(table_samples, 0.0);
    double ratio = 0;
    for (std::size_t corner = 0; corner < (std::size_t{1} << dims); ++corner) {
        double weight = 1;
        std::vector<double> at(dims);
        for (std::size_t k = 0; k < dims; ++k) {
            bool up = (corner >> k) & 1;
            std::size_t idx = std::min(lo[k] + (up ? 1 : 0), axes[k].size() - 1);
            at[k] = axes[k][idx];
            weight *= up ? w[k] : 1 - w[k];
        }
        if (weight == 0)
            continue;
        const HornNode* n = node_at(tables, family, at);
        for (std::size_t j = 0; j < table_samples; ++j) {
            dE[j] += weight * n->dE[j];
            dH[j] += weight * n->dH[j];
        }
        ratio += weight * n->sphere_over_cuts;
    }
    Complex ref = ap.E[0];
    std::size_t count = ap.size();
    auto per_degree = static_cast<double>(ap.steps_90) / 90;
    std::vector<Complex> E(count), H(count);
    for (std::size_t i = 0; i < count; ++i) {
        double deg = static_cast<double>(i) / per_degree;
        auto j = std::min(static_cast<std::size_t>(deg), table_samples - 2);
        double part = deg - static_cast<double>(j);
        E[i] = ap.E[i] / ref + dE[j] + part * (dE[j + 1] - dE[j]);
        H[i] = ap.H[i] / ref + dH[j] + part * (dH[j + 1] - dH[j]);
    }
    FeedPattern p = two_cut_feed(ap.wavelength, std::move(E), std::move(H));
    for (double& v : p.power_ring)
        v *= ratio;
    return p;
}

}  // namespace

std::vector<std::vector<double>> HornTables::axes(HornFamily family) const
{
    std::vector<std::vector<double>> axes;
    std::size_t count = 0;
    for (const HornNode& n : nodes) {
        if (n.family != family)
            continue;
        std::vector<double> g = grid_point(n);
        axes.resize(g.size());
        for (std::size_t k = 0; k < g.size(); ++k) {
            auto& a = axes[k];
            if (std::none_of(a.begin(), a.end(), [&](double v) { return std::fabs(v - g[k]) < same_line; }))
                a.push_back(g[k]);
        }
        ++count;
    }
    std::size_t full = axes.empty() ? 0 : 1;
    for (auto& a : axes) {
        std::sort(a.begin(), a.end());
        full *= a.size();
    }
    // Every corner of every cell must be a node.
    if (count == 0 || count != full)
        return {};
    return axes;
}

const HornTables& shipped_horn_tables()
{
    static const HornTables shipped = read_shipped();
    return shipped;
}

bool read_horn_node(const std::string& name, const std::string& text, HornNode& node, std::string& why)
{
    node = HornNode{};
    node.name = name;
    std::istringstream in(text);
    std::string line, kind;
    double power = 0;
    std::vector<Complex> E, H;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "#") {
            std::string label;
            if (!(words >> label))
                continue;
            if (label == "dimensions") {
                words >> kind;
                double v = 0;
                while (words >> v)
                    node.size.push_back(v);
            } else if (label == "power") {
                double ratio = 0;
                words >> ratio >> power;
            }
            continue;
        }
        double ratio = 0, theta = 0, er = 0, ei = 0, hr = 0, hi = 0;
        std::istringstream values(line);
        if (!(values >> ratio >> theta >> er >> ei >> hr >> hi) || std::lround(theta) != static_cast<long>(E.size())) {
            why = "a line of its cuts is not f/f0, the next whole degree and four numbers";
            return false;
        }
        E.emplace_back(er, ei);
        H.emplace_back(hr, hi);
    }
    std::size_t wanted = 0;
    if (kind == "pyramidal") {
        node.family = HornFamily::pyramidal;
        wanted = 5;
    } else if (kind == "conical" || kind == "open") {
        node.family = kind == "open" ? HornFamily::open_guide : HornFamily::conical;
        wanted = 3;
    }
    if (wanted == 0 || node.size.size() != wanted
        || std::any_of(node.size.begin(), node.size.end(), [](double v) { return !(v > 0 && v < 50); })) {
        why = "its header gives no horn (# dimensions KIND and its lengths in wavelengths)";
        return false;
    }
    if (E.size() != table_samples || !(power > 0)) {
        why = "its cuts do not run from 0 to 180 degrees, or it gives no whole-sphere power";
        return false;
    }
    // The full-wave cuts' own power, as the sphere rebuilt from them.
    node.sphere_over_cuts = power / cuts_power(two_cut_feed(1.0, E, H));
    std::vector<Complex> aE, aH;
    degree_cuts(aperture_pattern(node.family, node.size, 1.0), aE, aH);
    node.dE.resize(table_samples);
    node.dH.resize(table_samples);
    for (std::size_t j = 0; j < table_samples; ++j) {
        node.dE[j] = E[j] - aE[j];
        node.dH[j] = H[j] - aH[j];
    }
    return true;
}

FeedPattern pyramid_pattern(const PyramidDimensions& horn, const HornTables& tables, bool* used)
{
    double l = horn.wavelength;
    return corrected(sample_pattern(PyramidAperture(horn), l), HornFamily::pyramidal,
                     {horn.H_aperture / l, horn.E_aperture / l, horn.axial_length / l}, tables, used);
}

FeedPattern cone_pattern(const ConeDimensions& horn, HornFamily family, const HornTables& tables, bool* used)
{
    double l = horn.wavelength;
    std::vector<double> point = family == HornFamily::open_guide
                                    ? std::vector<double>{horn.guide_dia / l}
                                    : std::vector<double>{horn.mouth_dia / l, horn.axial_length / l};
    return corrected(sample_pattern(ConeAperture(horn), l), family, point, tables, used);
}
