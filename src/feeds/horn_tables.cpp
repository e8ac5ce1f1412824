/*
 * Corrects the aperture model's patterns with full-wave results for a set of horns. Each embedded
 * text file is parsed by read_horn_node, which runs the aperture model for the same horn and
 * stores the full-wave figures minus the model's at whole degrees. A caller finds the node closest
 * to its own horn with nearest_node, then node_pattern adds that node's differences to the
 * aperture pattern of the caller's horn. Both steps rest on one scale, with the model's on-axis E
 * field set to 1, so the differences can be carried from one horn to another.
 */
#include "feeds/horn_tables.h"

#include "feeds/embedded_files.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr std::size_t table_samples = 181;  // 0 to 180 degrees at 1 degree

// The aperture model's pattern at whole degrees, E(0) = 1.
struct DegreeSamples {
    std::vector<Complex> E, H, co;
    std::vector<double> power, D45;
};
// Picks every whole degree out of the finer pattern: with steps_90 at 900 there are 10 samples a
// degree, and 45 degrees is index 450. steps_90 has to be a multiple of 90 for the picks to fall
// on whole degrees. Fields are divided by the on-axis field, powers by its squared magnitude
// (std::norm).
DegreeSamples degree_samples(const FeedPattern& p)
{
    DegreeSamples d;
    Complex ref = p.E[0];
    auto per_degree = static_cast<std::size_t>(p.steps_90 / 90);
    for (std::size_t j = 0; j < table_samples; ++j) {
        std::size_t i = j * per_degree;
        d.E.push_back(p.E[i] / ref);
        d.H.push_back(p.H[i] / ref);
        d.co.push_back(p.co_ring[i] / ref);
        d.power.push_back(p.power_ring[i] / std::norm(ref));
        d.D45.push_back(p.D45[i] / std::norm(ref));
    }
    return d;
}

// size is in wavelengths, in the order of a file's dimensions line: guide H and E, aperture H and
// E, then length for a pyramid; guide diameter, mouth diameter, then length for a round horn.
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

// The lengths by which nodes of a family are compared: aperture and axial length for the horns,
// the guide's diameter for the open guide. A horn's guide size plays no part in the choice.
std::vector<double> grid_point(const HornNode& n)
{
    if (n.family == HornFamily::pyramidal)
        return {n.size[2], n.size[3], n.size[4]};
    if (n.family == HornFamily::conical)
        return {n.size[1], n.size[2]};
    return {n.size[0]};
}

// A file that is refused does not stop the rest: its name and reason go to refused and the loop
// goes on.
HornTables read_shipped()
{
    HornTables t;
    for (const EmbeddedFile& f : shipped_horn_tables_text()) {
        HornNode n;
        if (Status refused = read_horn_node(f.name, f.text, n))
            t.refused.push_back(std::string(f.name) + ": " + refused->reason);
        else
            t.nodes.push_back(std::move(n));
    }
    return t;
}

// The aperture model of the horn as built, E(0) = 1, plus a node's
// differences, interpolated from whole degrees to the pattern's samples.
FeedPattern add_difference(const FeedPattern& ap, const HornNode& n)
{
    FeedPattern p = ap;
    Complex ref = ap.E[0];
    double ref2 = std::norm(ref);
    auto per_degree = static_cast<double>(ap.steps_90) / 90;
    // Linear between whole degrees: at 10 samples a degree, i = 453 is 45.3 degrees, so j = 45 and
    // part = 0.3. At 180 degrees j is held at 179 and part becomes 1, which gives the last entry
    // without reading past it.
    auto at = [&](const auto& v, std::size_t i) {
        double deg = static_cast<double>(i) / per_degree;
        auto j = std::min(static_cast<std::size_t>(deg), table_samples - 2);
        double part = deg - static_cast<double>(j);
        return v[j] + part * (v[j + 1] - v[j]);
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        p.E[i] = ap.E[i] / ref + at(n.dE, i);
        p.H[i] = ap.H[i] / ref + at(n.dH, i);
        p.co_ring[i] = ap.co_ring[i] / ref + at(n.dco, i);
        // The difference comes from a horn of another size and can exceed the model's power where
        // that is small, so the sum is held at zero or above.
        p.power_ring[i] = std::max(0.0, ap.power_ring[i] / ref2 + at(n.dpower, i));
        p.D45[i] = std::max(0.0, ap.D45[i] / ref2 + at(n.dD45, i));
    }
    return p;
}

}  // namespace

bool HornTables::has(HornFamily family) const
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const HornNode& n) { return n.family == family; });
}

const HornTables& shipped_horn_tables()
{
    // Parsed once, on the first call, and kept for the rest of the program, so node pointers taken
    // from it stay valid.
    static const HornTables shipped = read_shipped();
    return shipped;
}

// Lines starting with a separate # carry labelled figures and the other non-blank lines are rows
// of the cuts. On a refusal node may be partly filled, so the caller has to discard it.
Status read_horn_node(const std::string& name, const std::string& text, HornNode& node)
{
    node = HornNode{};
    node.name = name;
    std::istringstream in(text);
    std::string line, kind;
    double power = 0;
    std::vector<Complex> E, H, co;
    std::vector<double> ring_power, D45;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "#") {
            // The run's own line: "...; |S11| -48.8 dB."
            const std::size_t s11 = line.find("|S11| ");
            if (s11 != std::string::npos) {
                std::istringstream figure(line.substr(s11 + 6));
                double dB = 0;
                if (figure >> dB && dB < 0)
                    node.s11_dB = dB;
            }
            std::string label;
            if (!(words >> label))
                continue;
            if (label == "dimensions") {
                words >> kind;
                double v = 0;
                // Reads as many numbers as the line has; the count is checked against the kind
                // after the loop. A second dimensions line would add to the same list and fail
                // that check.
                while (words >> v)
                    node.size.push_back(v);
            } else if (label == "power") {
                // The power is only tested for being above zero further down; the node does not
                // keep it.
                double ratio = 0;
                words >> ratio >> power;
            } else if (label == "ring") {
                double theta = 0, cr = 0, ci = 0, pw = 0, d45 = 0;
                // co.size() is the next degree due: after 45 rows, 0 to 44, theta must round to
                // 45. A skipped, repeated or misplaced row is refused, so the index can stand for
                // the angle.
                if (!(words >> theta >> cr >> ci >> pw >> d45) || std::lround(theta) != static_cast<long>(co.size())) {
                    return data_error("a ring line is not the next whole degree and four numbers");
                }
                co.emplace_back(cr, ci);
                ring_power.push_back(pw);
                D45.push_back(d45);
            }
            continue;
        }
        double ratio = 0, theta = 0, er = 0, ei = 0, hr = 0, hi = 0;
        // The line is read afresh because words has already used up its first figure.
        std::istringstream values(line);
        if (!(values >> ratio >> theta >> er >> ei >> hr >> hi) || std::lround(theta) != static_cast<long>(E.size())) {
            return data_error("a line of its cuts is not f/f0, the next whole degree and four numbers");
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
    // wanted is still 0 for an unknown kind. Writing the range as a negated test refuses NaN as
    // well.
    if (wanted == 0 || node.size.size() != wanted
        || std::any_of(node.size.begin(), node.size.end(), [](double v) { return !(v > 0 && v < 50); })) {
        return data_error("its header gives no horn (# dimensions KIND and its lengths in wavelengths)");
    }
    if (E.size() != table_samples || co.size() != table_samples || !(power > 0)) {
        return data_error("its cuts or its rings do not run from 0 to 180 degrees, or it gives no whole-sphere power");
    }
    // At a wavelength of 1 the sizes in wavelengths serve directly as lengths, so the differences
    // do not depend on frequency. The file's figures are subtracted as read, against a model
    // scaled to E(0) = 1.
    DegreeSamples ap = degree_samples(aperture_pattern(node.family, node.size, 1.0));
    for (std::size_t j = 0; j < table_samples; ++j) {
        node.dE.push_back(E[j] - ap.E[j]);
        node.dH.push_back(H[j] - ap.H[j]);
        node.dco.push_back(co[j] - ap.co[j]);
        node.dpower.push_back(ring_power[j] - ap.power[j]);
        node.dD45.push_back(D45[j] - ap.D45[j]);
    }
    return std::nullopt;
}

FeedPattern node_pattern(const FeedPattern& aperture, const HornNode& node) { return add_difference(aperture, node); }

// Compares squared distances in wavelengths; point must hold the same lengths in the same order as
// grid_point gives for the family. For a cone, point {2, 3} is 0.01 from a node at {2.1, 3} and
// 0.04 from one at {2, 3.2}, so the first is taken. A tie goes to the earlier node, and a family
// without nodes gives null. The result points into tables, which must outlive it.
const HornNode* nearest_node(const HornTables& tables, HornFamily family, const std::vector<double>& point)
{
    const HornNode* best = nullptr;
    double gap = INFINITY;
    for (const HornNode& n : tables.nodes) {
        if (n.family != family)
            continue;
        std::vector<double> g = grid_point(n);
        double d = 0;
        for (std::size_t k = 0; k < g.size(); ++k)
            d += (g[k] - point[k]) * (g[k] - point[k]);
        if (d < gap) {
            gap = d;
            best = &n;
        }
    }
    return best;
}

