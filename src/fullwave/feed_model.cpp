#include "fullwave/feed_model.h"

#include "fullwave/mesh_lines.h"
#include "pattern/horn_aperture.h"
#include "antenna/exact_pi.h"

#include <algorithm>
#include <cmath>

namespace {

// The perfectly matched layer takes the outermost cells of the mesh.
constexpr int absorbing_cells = 8;
// Air between the metal and the far-field box, and between the metal and
// the absorbing layer, in wavelengths: the box must lie in air all round
// the feed, clear of the mouth's reactive field, and the layer further out.
constexpr double box_clearance = 0.1;
constexpr double layer_clearance = 0.25;
// Beyond the metal the air's cells grow by this ratio a cell up to a 20th
// of a wavelength: the field there is a wave in free space.
constexpr double margin_growth = 1.3;
constexpr int largest_cell_fraction = 20;
// The waves are told apart this many cells in front of the source.
constexpr int port_cells = 4;
// Second mode of the same symmetry as TE11 in a round guide: TM11.
constexpr double chi_second = chi_TM11;

double slope_factor(double rise, double run) { return std::sqrt(1 + (rise / run) * (rise / run)); }

// The air beyond a face of the metal, as distances from it: cells that
// grow from `cell` up to `largest` until the absorbing layer's clearance is
// passed, then the layer's cells at the last size.
std::vector<double> margin_lines(double cell, double largest, double clearance)
{
    std::vector<double> d;
    double at = 0, size = cell;
    while (at < clearance - 1e-9) {
        size = std::min(size * margin_growth, largest);
        at += size;
        d.push_back(at);
    }
    for (int i = 0; i < absorbing_cells; ++i) {
        at += size;
        d.push_back(at);
    }
    return d;
}

// The first of the margin's distances at or beyond `gap`.
double first_beyond(const std::vector<double>& d, double gap)
{
    for (double v : d)
        if (v >= gap - 1e-9)
            return v;
    return d.back();
}

struct Port {
    double kc = 0, next = 0;
};

// Source, measurement plane and short of the guide, from the throat back.
void place_port(FullWaveModel& m, const Port& p, double z_throat)
{
    double lg = guide_wavelength_of(p.kc, m.wavelength);
    m.port.cutoff_wavenumber = p.kc;
    m.port.z_measure = z_throat - damping_length(p.next, m.wavelength);
    m.port.z_excite = m.port.z_measure - port_cells * m.cell;
    // A short a quarter guide wavelength behind the source sends the half
    // of its wave that starts backwards forward again in phase.
    m.z_short = m.port.z_excite - lg / 4;
    m.z_throat = z_throat;
}

// With a launcher its probe stands where the port's waves were told
// apart (as far from the throat), the guide closed at the launcher's
// distance behind it; a choke feed's template places both itself.
void place_probe(FullWaveModel& m, const FeedGeometry& f, bool as_built)
{
    if (f.probe_pin <= 0)
        return;
    m.launcher = true;
    m.coax.z = as_built ? m.port.z_excite : m.port.z_measure;
    if (!as_built)
        m.z_short = m.coax.z - f.probe_from_short;
}

// The flared walls of a pyramidal horn, as the mesh along z cuts them.
struct Flare {
    double a = 0, b = 0, A = 0, B = 0, L = 0, tx = 0, ty = 0;  // half widths, length, wall widths across
};

// The points across one axis where the engine samples the metal: the
// mesh lines and the points halfway between them, ascending.
std::vector<double> samples(const std::vector<double>& lines)
{
    std::vector<double> s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            s.push_back((lines[i - 1] + lines[i]) / 2);
        s.push_back(lines[i]);
    }
    return s;
}

// The samples from lo to hi, as the first and one past the last index.
std::pair<std::size_t, std::size_t> sampled(const std::vector<double>& s, double lo, double hi)
{
    auto from = std::lower_bound(s.begin(), s.end(), lo), to = std::upper_bound(s.begin(), s.end(), hi);
    return {static_cast<std::size_t>(from - s.begin()), static_cast<std::size_t>(to - s.begin())};
}

// The engine decides whether a cell's edge is metal at the edge's middle:
// the edges across z at the mesh's z lines, those along z halfway between
// them, each at a line or halfway between two across x and y. Each wall
// is a box about each of those planes, a quarter of the cells on either
// side thick, its section the wall's there: x from the H-plane wall's
// inside to its outside and y from 0 to the E-plane wall's outside, and
// the other way round. So every edge is metal exactly where the slanted
// wall would make it so. Neighbouring planes whose sections take in the
// same samples share one box, the samples' common range, which the engine
// sets up in a third of the time.
void flare_boxes(FullWaveModel& m, const Flare& w)
{
    double z0 = -w.L;
    std::vector<double> z, sx = samples(m.x), sy = samples(m.y);
    for (double v : m.z)
        if (v >= z0 - 1e-9 && v <= 1e-9)
            z.push_back(v);
    struct Slice {
        double at, half;
    };
    std::vector<Slice> planes;
    for (std::size_t k = 0; k < z.size(); ++k) {
        double below = k > 0 ? z[k] - z[k - 1] : z[k + 1] - z[k];
        double above = k + 1 < z.size() ? z[k + 1] - z[k] : below;
        planes.push_back({z[k], std::min(below, above) / 4});
        if (k + 1 < z.size())
            planes.push_back({(z[k] + z[k + 1]) / 2, above / 4});
    }
    // One wall at a time: H-plane (x across, y out to the other's outside)
    // and E-plane (the other way round).
    for (int wall = 0; wall < 2; ++wall) {
        std::size_t first = 0;
        ModelBox box;
        std::array<std::size_t, 4> run{};
        for (std::size_t p = 0; p <= planes.size(); ++p) {
            std::array<std::size_t, 4> key{};
            ModelBox here;
            if (p < planes.size()) {
                double t = (planes[p].at - z0) / w.L;
                double x_in = w.a + (w.A - w.a) * t, y_in = w.b + (w.B - w.b) * t;
                double lo = wall == 0 ? x_in : y_in, hi = lo + (wall == 0 ? w.tx : w.ty);
                double out = wall == 0 ? y_in + w.ty : x_in + w.tx;
                auto [a, b] = sampled(wall == 0 ? sx : sy, lo, hi);
                auto [c, d] = sampled(wall == 0 ? sy : sx, 0, out);
                key = {a, b, c, d};
                here = wall == 0 ? ModelBox{{lo, 0, 0}, {hi, out, 0}} : ModelBox{{0, lo, 0}, {out, hi, 0}};
            }
            if (p > first && (p == planes.size() || key != run)) {
                box.lo.z = planes[first].at - planes[first].half;
                box.hi.z = planes[p - 1].at + planes[p - 1].half;
                m.boxes.push_back(box);
                first = p;
            }
            if (p == planes.size())
                break;
            if (p == first) {
                run = key;
                box = here;
            } else {
                // The range common to the run, which holds its samples and no other.
                box.lo.x = std::max(box.lo.x, here.lo.x);
                box.lo.y = std::max(box.lo.y, here.lo.y);
                box.hi.x = std::min(box.hi.x, here.hi.x);
                box.hi.y = std::min(box.hi.y, here.hi.y);
            }
        }
    }
}

void pyramid(FullWaveModel& m, const FeedGeometry& f, Flare& w, std::vector<double>& fx, std::vector<double>& fy)
{
    double a = f.H_wg / 2, b = f.E_wg / 2, A = f.H_aperture / 2, B = f.E_aperture / 2, L = f.axial_length;
    double t = m.wall;
    double z0 = -L;
    Port p;
    p.kc = exact_pi / f.H_wg;
    // Of the modes with TE10's symmetry in both planes, TE30 and TE12/TM12.
    p.next = std::min(3 * exact_pi / f.H_wg, std::hypot(exact_pi / f.H_wg, 2 * exact_pi / f.E_wg));
    place_port(m, p, z0);
    place_probe(m, f, false);
    m.port.a = f.H_wg;
    m.port.b = f.E_wg;
    double zb = m.z_short - t;
    m.boxes.push_back(ModelBox{{a, 0, zb}, {a + t, b + t, z0}});
    m.boxes.push_back(ModelBox{{0, b, zb}, {a + t, b + t, z0}});
    m.boxes.push_back(ModelBox{{0, 0, zb}, {a + t, b + t, m.z_short}});
    // Each flared wall is two cells thick along its normal, so wider
    // across the axis by the slope.
    double tx = t * slope_factor(A - a, L), ty = t * slope_factor(B - b, L);
    double X = A + tx, Y = B + ty;
    w = Flare{a, b, A, B, L, tx, ty};
    m.metal = ModelBox{{0, 0, zb}, {std::max(X, a + t), std::max(Y, b + t), 0}};
    fx = {0, a, a + t, A, A + tx};
    fy = {0, b, b + t, B, B + ty};
}

void cone(FullWaveModel& m, const FeedGeometry& f, std::vector<double>& fr)
{
    double rg = f.guide_dia / 2, rm = f.mouth_dia / 2, Lc = f.axial_length, S = f.straight_length;
    double t = m.wall;
    double z_end = -S, z0 = -(S + Lc);
    Port p;
    p.kc = chi_TE11 / rg;
    p.next = chi_second / rg;
    place_port(m, p, z0);
    place_probe(m, f, false);
    m.port.circular = true;
    m.port.radius = rg;
    double zb = m.z_short - t;
    double tc = t * slope_factor(rm - rg, Lc);
    m.bodies.push_back(Revolved{{{zb, 0}, {m.z_short, 0}, {m.z_short, rg + t}, {zb, rg + t}}});
    m.bodies.push_back(Revolved{{{zb, rg}, {z0, rg}, {z0, rg + t}, {zb, rg + t}}});
    m.bodies.push_back(Revolved{{{z0, rg}, {z_end, rm}, {z_end, rm + tc}, {z0, rg + tc}}});
    double outer = std::max(rg + t, rm + tc);
    fr = {0, rg, rg + t, rm, rm + tc};
    if (S > 0) {
        m.bodies.push_back(Revolved{{{z_end, rm}, {0, rm}, {0, rm + t}, {z_end, rm + t}}});
        outer = std::max(outer, rm + t);
        fr.push_back(rm + t);
    }
    m.metal = ModelBox{{0, 0, zb}, {outer, outer, 0}};
}

// The tube's only step is its mouth; the ring and its back plate stand
// outside it, and the source goes behind the plate as well.
void choke(FullWaveModel& m, const FeedGeometry& f, std::vector<double>& fr, std::vector<double>& fz)
{
    double rg = f.guide_dia / 2, R = f.ring_inside_dia / 2, t = m.wall;
    double rim = -f.ring_setback, plate = -(f.ring_setback + f.ring_depth);
    Port p;
    p.kc = chi_TE11 / rg;
    p.next = chi_second / rg;
    if (f.tube_closed > 0 && f.launch > 0) {
        // As built: the probe where the template puts it, the tube's
        // closing plate's outside face at its foot.
        m.port.cutoff_wavenumber = p.kc;
        m.port.z_excite = -f.launch;
        m.port.z_measure = m.port.z_excite + port_cells * m.cell;
        m.z_short = -f.tube_closed + t;
        place_probe(m, f, true);
    } else {
        place_port(m, p, std::min(0.0, plate - t));
        place_probe(m, f, false);
    }
    m.z_throat = 0;
    m.port.circular = true;
    m.port.radius = rg;
    double zb = m.z_short - t;
    m.bodies.push_back(Revolved{{{zb, 0}, {m.z_short, 0}, {m.z_short, rg + t}, {zb, rg + t}}});
    m.bodies.push_back(Revolved{{{zb, rg}, {0, rg}, {0, rg + t}, {zb, rg + t}}});
    m.bodies.push_back(Revolved{{{plate - t, rg + t / 2}, {plate, rg + t / 2}, {plate, R + t}, {plate - t, R + t}}});
    m.bodies.push_back(Revolved{{{plate - t, R}, {rim, R}, {rim, R + t}, {plate - t, R + t}}});
    m.metal = ModelBox{{0, 0, zb}, {R + t, R + t, 0}};
    fr = {0, rg, rg + t, R, R + t};
    fz = {plate - t, plate, rim};
}

// The scalar feed: the tube, the cone (none when the mouth is the tube's
// own) and the rings, each wall standing on the back plate's front face
// and reaching through the plate, the plate an annulus from the cone's or
// the tube's wall out to the outermost ring's outside. The source as the
// template places the probe, or behind all the metal when it does not.
void scalar(FullWaveModel& m, const FeedGeometry& f, std::vector<double>& fr, std::vector<double>& fz)
{
    double rg = f.guide_dia / 2, rm = f.mouth_dia / 2, Lc = f.axial_length, t = m.wall;
    double rim = -f.ring_setback, plate = -(f.ring_setback + f.ring_depth), z0 = -Lc;
    bool cone = Lc > 0;
    // The cone's inside radius at z, and its wall's width across the axis.
    auto inside = [&](double z) { return !cone || z <= z0 ? rg : z >= 0 ? rm : rg + (rm - rg) * (z - z0) / Lc; };
    double tc = cone ? t * slope_factor(rm - rg, Lc) : t;
    Port p;
    p.kc = chi_TE11 / rg;
    p.next = chi_second / rg;
    if (f.tube_closed > 0 && f.launch > 0) {
        m.port.cutoff_wavenumber = p.kc;
        m.port.z_excite = -f.launch;
        m.port.z_measure = m.port.z_excite + port_cells * m.cell;
        m.z_short = -f.tube_closed + t;
        m.z_throat = z0;
        place_probe(m, f, true);
    } else {
        place_port(m, p, std::min(z0, plate - t));
        place_probe(m, f, false);
    }
    m.port.circular = true;
    m.port.radius = rg;
    double zb = m.z_short - t;
    m.bodies.push_back(Revolved{{{zb, 0}, {m.z_short, 0}, {m.z_short, rg + t}, {zb, rg + t}}});
    m.bodies.push_back(Revolved{{{zb, rg}, {z0, rg}, {z0, rg + t}, {zb, rg + t}}});
    if (cone)
        m.bodies.push_back(Revolved{{{z0, rg}, {0, rm}, {0, rm + tc}, {z0, rg + tc}}});
    fr = {0, rg, rg + t, rm, rm + tc};
    double outer = rm + tc;
    // The walls stand inside the template's circles, which the design's
    // walls space whatever the sheet: the first gap from the cone's
    // outside at the mouth.
    double spacing = f.ring_wall > 0 ? f.ring_wall : t;
    for (int k = 1; k <= f.ring_count; ++k) {
        double R = rm + spacing + k * f.ring_gap + (k - 1) * spacing;
        m.bodies.push_back(Revolved{{{plate - t, R}, {rim, R}, {rim, R + t}, {plate - t, R + t}}});
        fr.push_back(R);
        fr.push_back(R + t);
        outer = R + t;
    }
    // Half into the wall it is soldered on, clear of the inside: the
    // cone widens towards the mouth, so its widest inside over the plate.
    double hole = plate <= z0 ? rg + t / 2 : inside(plate) + tc / 2;
    m.bodies.push_back(Revolved{{{plate - t, hole}, {plate, hole}, {plate, outer}, {plate - t, outer}}});
    outer = std::max(outer, rg + t);
    m.metal = ModelBox{{0, 0, zb}, {outer, outer, 0}};
    fz = {plate - t, plate, rim, z0};
}

// PTFE's relative permittivity, as the launcher tables were made with.
constexpr double ptfe_permittivity = 2.06;

// Lines `h` apart over [lo, hi] and growing outward by the air's ratio up
// to `cell` on both sides, none nearer than half a step to a line of
// `fixed` nor at or below `floor`; added to `fixed`.
void refine(std::vector<double>& fixed, double lo, double hi, double h, double cell, double floor)
{
    std::vector<double> add;
    int n = std::max(1, static_cast<int>(std::ceil((hi - lo) / h - 1e-9)));
    for (int k = 0; k <= n; ++k)
        add.push_back(lo + (hi - lo) * k / n);
    double step = h, up = hi, down = lo;
    while (step < cell) {
        step = std::min(step * margin_growth, cell);
        up += step;
        down -= step;
        add.push_back(up);
        add.push_back(down);
    }
    std::vector<double> kept = fixed;
    for (double v : add) {
        bool clear = v > floor + 0.5 * h;
        for (double w : fixed)
            clear = clear && std::fabs(v - w) >= 0.5 * h;
        if (clear)
            kept.push_back(v);
    }
    fixed = kept;
}

// The launcher's coax on the guide's wall (the broad wall's centre line,
// or across the round guide), along +y out of it: the pin six cells
// across, the line at two cells a step, its TEM port a few steps out of
// the wall and the line closed a quarter wavelength in the PTFE behind
// the source. Sets the fixed lines it needs.
void coax_feed(FullWaveModel& m, const FeedGeometry& f, std::vector<double>& fx, std::vector<double>& fy,
               std::vector<double>& fz)
{
    CoaxFeed& c = m.coax;
    c.pin = f.probe_pin / 2;
    c.hole = f.probe_hole / 2;
    c.wall = f.pyramidal() ? f.E_wg / 2 : f.guide_dia / 2;
    c.tip = c.wall - f.probe_length;
    double h = c.pin / 3, line = 2 * h, t = m.wall;
    c.outer = c.hole + t;
    c.measure = c.wall + t + port_cells * line;
    c.excite = c.measure + port_cells * line;
    c.closed = c.excite + m.wavelength / std::sqrt(ptfe_permittivity) / 4;
    std::vector<double> px = {c.pin, c.hole, c.outer}, pz = {c.z - c.outer, c.z - c.hole, c.z - c.pin, c.z,
                                                              c.z + c.pin, c.z + c.hole, c.z + c.outer};
    std::vector<double> py = {c.tip, c.wall, c.wall + t, c.measure, c.excite, c.closed, c.closed + t};
    // The circular guide's wall is curved under the PTFE: the PTFE starts
    // where the wall is at the hole's edge.
    if (!f.pyramidal())
        py.push_back(std::sqrt(c.wall * c.wall - c.hole * c.hole));
    fx.insert(fx.end(), px.begin(), px.end());
    fz.insert(fz.end(), pz.begin(), pz.end());
    fy.insert(fy.end(), py.begin(), py.end());
    refine(fx, 0, c.outer, h, m.cell, 0);
    refine(fz, c.z - c.outer, c.z + c.outer, h, m.cell, -1e9);
    refine(fy, c.tip - 2 * h, c.wall + t, h, m.cell, -1e9);
    refine(fy, c.wall + t, c.closed + t, line, m.cell, -1e9);
}

}  // namespace

int cells_per_wavelength(MeshDensity mesh)
{
    switch (mesh) {
    case MeshDensity::quick:
        return 30;
    case MeshDensity::fine:
        return 70;
    case MeshDensity::normal:
        break;
    }
    return 55;
}

const char* mesh_name(MeshDensity mesh)
{
    return mesh == MeshDensity::quick ? "quick" : mesh == MeshDensity::fine ? "fine" : "normal";
}

double guide_wavelength_of(double kc, double wavelength)
{
    double k = 2 * exact_pi / wavelength;
    return k > kc ? 2 * exact_pi / std::sqrt(k * k - kc * kc) : 0.0;
}

double damping_length(double next_cutoff, double wavelength)
{
    double k = 2 * exact_pi / wavelength;
    double alpha = next_cutoff > k ? std::sqrt(next_cutoff * next_cutoff - k * k) : 0.0;
    double length = alpha > 0 ? std::log(100.0) / alpha : 3 * wavelength;
    // A mode barely cut off would need a guide without end; three
    // wavelengths take it down far enough for the far field.
    return std::clamp(length, wavelength / 4, 3 * wavelength);
}

namespace {

// The probe breaks the feed's symmetry in y: the model is the half x >= 0,
// the metal mirrored to y < 0 (the mesh is made so), and the connector's body put
// on (its PTFE and pin are the driver's).
void whole_in_y(FullWaveModel& m)
{
    std::vector<ModelBox> boxes;
    for (const ModelBox& b : m.boxes) {
        ModelBox below = b;
        below.lo.y = -b.hi.y;
        below.hi.y = -b.lo.y;
        if (b.lo.y <= 0) {
            below.hi.y = b.hi.y;
            boxes.push_back(below);
        } else {
            boxes.push_back(b);
            boxes.push_back(below);
        }
    }
    const CoaxFeed& c = m.coax;
    boxes.push_back(ModelBox{{0, c.wall, c.z - c.outer}, {c.outer, c.closed + m.wall, c.z + c.outer}});
    m.boxes = boxes;
    m.boundary[2] = Boundary::absorbing;
    m.metal.lo.y = -m.metal.hi.y;
    m.far_field_box.lo.y = -m.far_field_box.hi.y;
}

}  // namespace

FullWaveModel build_model(const FeedGeometry& f, MeshDensity mesh)
{
    FullWaveModel m;
    m.wavelength = f.wavelength;
    m.frequency = 299792458.0 / (f.wavelength * 1e-3);
    m.cell = f.wavelength / cells_per_wavelength(mesh);
    m.wall = f.wall > 0 ? f.wall : 2 * m.cell;
    std::vector<double> fx, fy, fz;
    Flare flare;
    if (f.pyramidal()) {
        pyramid(m, f, flare, fx, fy);
    } else if (f.choke()) {
        choke(m, f, fx, fz);
        fy = fx;
    } else if (f.scalar()) {
        scalar(m, f, fx, fz);
        fy = fx;
    } else {
        cone(m, f, fx);
        fy = fx;
    }
    // The pulse stays clear of the guide's cutoff, where it would ring for
    // ever: its lower -20 dB edge 5 % above it.
    double cutoff_ratio = m.port.cutoff_wavenumber * f.wavelength / (2 * exact_pi);
    m.bandwidth = m.frequency * std::clamp(1 - 1.05 * cutoff_ratio, 0.05, 0.15);

    fz.insert(fz.end(), {m.metal.lo.z, m.z_short, m.port.z_excite, m.port.z_measure, m.z_throat,
                         f.pyramidal() ? m.z_throat : -f.straight_length, 0.0});
    if (m.launcher) {
        // The guide's faces below y = 0 as above, and the model as far
        // out below as the connector stands above.
        std::vector<double> below = fy;
        coax_feed(m, f, fx, fy, fz);
        m.metal.hi.y = std::max(m.metal.hi.y, m.coax.closed + m.wall);
        below.push_back(m.metal.hi.y);
        for (double v : below)
            fy.push_back(-v);
    }
    double lam = f.wavelength;
    m.largest_cell = std::max(m.cell, lam / largest_cell_fraction);
    std::vector<double> air = margin_lines(m.cell, m.largest_cell, std::max(layer_clearance * lam, 4 * m.cell));
    double gap = first_beyond(air, std::max(box_clearance * lam, 3 * m.cell));
    auto outward = [&air](std::vector<double> lines) {
        double face = lines.back();
        for (double d : air)
            lines.push_back(face + d);
        return lines;
    };
    m.x = outward(mesh_lines(fx, m.cell));
    m.y = outward(mesh_lines(fy, m.cell));
    if (m.launcher) {
        std::vector<double> under;
        for (auto d = air.rbegin(); d != air.rend(); ++d)
            under.push_back(m.y.front() - *d);
        m.y.insert(m.y.begin(), under.begin(), under.end());
    }
    std::vector<double> z = outward(mesh_lines(fz, m.cell));
    std::vector<double> behind;
    for (auto d = air.rbegin(); d != air.rend(); ++d)
        behind.push_back(m.metal.lo.z - *d);
    z.insert(z.begin(), behind.begin(), behind.end());
    m.z = z;
    if (f.pyramidal())
        flare_boxes(m, flare);
    m.boundary = {Boundary::magnetic, Boundary::absorbing, Boundary::electric,
                  Boundary::absorbing, Boundary::absorbing, Boundary::absorbing};
    m.far_field_box = ModelBox{{0, 0, m.metal.lo.z - gap}, {m.metal.hi.x + gap, m.metal.hi.y + gap, gap}};
    if (m.launcher)
        whole_in_y(m);
    return m;
}
