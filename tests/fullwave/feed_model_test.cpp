#include "feeds/scalar_catalogue.h"
#include "feeds/scalar_template.h"
#include "fullwave/feed_model.h"
#include "fullwave/mesh_lines.h"
#include "fullwave/simulate_input.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr double lambda_10368 = 299.792456 / 10.368;  // mm

FeedGeometry horn20()
{
    FeedGeometry f;
    f.wavelength = lambda_10368;
    f.H_wg = 22.86;
    f.E_wg = 10.16;
    f.H_aperture = 135.2;
    f.E_aperture = 100.1;
    f.axial_length = 150.4;
    return f;
}

// The F feed for f/D 0.6: a short flare, nearly all of it in the H-plane.
FeedGeometry short_horn()
{
    FeedGeometry f = horn20();
    f.H_aperture = 33.06;
    f.E_aperture = 24.5;
    f.axial_length = 12.3;
    return f;
}

FeedGeometry w2imu()
{
    FeedGeometry f;
    f.kind = FeedKind::conical;
    f.wavelength = lambda_10368;
    f.guide_dia = 22;
    f.mouth_dia = 40.8;
    f.axial_length = 15.2;
    f.straight_length = 53.3;
    return f;
}

FeedGeometry cone()
{
    FeedGeometry f = w2imu();
    f.wavelength = 29.9792456;
    f.guide_dia = 20;
    f.mouth_dia = 100;
    f.axial_length = 150;
    f.straight_length = 0;
    return f;
}

// The published choke-ring design at 10368 MHz: D 0.71, ring 0.60 wide
// past walls of 0.05, 0.45 deep, set back 0.15 wavelength.
FeedGeometry choke()
{
    FeedGeometry f;
    f.kind = FeedKind::choke;
    f.wavelength = lambda_10368;
    f.guide_dia = f.mouth_dia = 0.71 * lambda_10368;
    f.ring_inside_dia = (0.71 + 0.1 + 1.2) * lambda_10368;
    f.ring_depth = 0.45 * lambda_10368;
    f.ring_setback = 0.15 * lambda_10368;
    return f;
}

// The scalar feed m140r4 at 10368 MHz: D 0.71, a cone to M 1.40 a
// wavelength long, four rings 0.15 wide past walls of 0.05, 0.27 deep,
// their openings in the mouth's plane.
FeedGeometry scalar_feed()
{
    FeedGeometry f;
    ScalarDesign d;
    d.name = "m140r4";
    d.D = 0.71;
    d.M = 1.40;
    d.L = 1.0;
    d.w = 0.15;
    d.h = 0.27;
    d.wall = 0.05;
    d.rings = 4;
    static_cast<BuiltFeed&>(f) = built_scalar(d, 10368);
    f.wavelength = lambda_10368;
    return f;
}

double largest_cell(const std::vector<double>& lines)
{
    double d = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        d = std::max(d, lines[i] - lines[i - 1]);
    return d;
}

struct Case {
    const char* name;
    FeedGeometry feed;
    MeshDensity mesh;
};

// The case by its name, so that the test's listed name is the same on every run.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FeedModel : public testing::TestWithParam<Case> {};

// Every face of metal across an axis stands on a mesh line of that axis,
// and every wall is two cells or more thick there: a staircased wall a
// cell thin lets the field through where its edges miss the lines.
TEST_P(FeedModel, WallsLieOnMeshLinesAndAreTwoCellsThick)
{
    const FeedGeometry& f = GetParam().feed;
    FullWaveModel m = build_model(f, GetParam().mesh);
    EXPECT_NEAR(m.cell, f.wavelength / cells_per_wavelength(GetParam().mesh), 1e-12);
    // The cell asked for over the metal; beyond it the air's cells grow
    // smoothly up to a 20th of a wavelength.
    const double metal_hi[] = {m.metal.hi.x, m.metal.hi.y, 0.0};
    int axis = 0;
    for (const auto* lines : {&m.x, &m.y, &m.z}) {
        EXPECT_TRUE(std::is_sorted(lines->begin(), lines->end()));
        double lo = axis == 2 ? m.metal.lo.z : 0.0, hi = metal_hi[axis++];
        auto inside = [&](std::size_t i) { return (*lines)[i - 1] >= lo - 1e-9 && (*lines)[i] <= hi + 1e-9; };
        for (std::size_t i = 1; i < lines->size(); ++i) {
            double d = (*lines)[i] - (*lines)[i - 1];
            EXPECT_LE(d, (inside(i) ? m.cell : std::max(m.cell, f.wavelength / 20)) * (1 + 1e-9)) << i;
            // Growing by 1.3 a cell at most, from the metal's cell.
            double before = i > 1 && !inside(i - 1) ? (*lines)[i - 1] - (*lines)[i - 2] : m.cell;
            if (!inside(i) && i > 1) {
                EXPECT_LE(d, 1.3 * before * (1 + 1e-9)) << i;
            }
        }
    }
    double inner_x = f.pyramidal() ? f.H_wg / 2 : f.guide_dia / 2;
    double inner_y = f.pyramidal() ? f.E_wg / 2 : f.guide_dia / 2;
    double mouth_x = f.pyramidal() ? f.H_aperture / 2 : f.mouth_dia / 2;
    double mouth_y = f.pyramidal() ? f.E_aperture / 2 : f.mouth_dia / 2;
    for (double v : {inner_x, inner_x + m.wall, mouth_x})
        EXPECT_TRUE(on_line(m.x, v)) << v;
    for (double v : {inner_y, inner_y + m.wall, mouth_y})
        EXPECT_TRUE(on_line(m.y, v)) << v;
    EXPECT_GE(cells_between(m.x, inner_x, inner_x + m.wall), 2);
    EXPECT_GE(cells_between(m.y, inner_y, inner_y + m.wall), 2);
    // The flared wall at the mouth, its outside as wide as the slope makes it.
    EXPECT_GE(cells_between(m.x, mouth_x, m.metal.hi.x), 2);
    EXPECT_GE(cells_between(m.y, mouth_y, m.metal.hi.y), 2);
    for (double z : {m.metal.lo.z, m.z_short, m.z_throat, 0.0, m.port.z_excite, m.port.z_measure})
        EXPECT_TRUE(on_line(m.z, z)) << z;
    EXPECT_GE(cells_between(m.z, m.metal.lo.z, m.z_short), 2);
    if (!f.pyramidal() && f.straight_length > 0) {
        EXPECT_TRUE(on_line(m.z, -f.straight_length));
    }
    if (f.choke()) {
        double R = f.ring_inside_dia / 2, rim = -f.ring_setback, plate = rim - f.ring_depth;
        for (const auto* lines : {&m.x, &m.y}) {
            EXPECT_TRUE(on_line(*lines, R));
            EXPECT_GE(cells_between(*lines, R, R + m.wall), 2);
        }
        for (double z : {rim, plate, plate - m.wall})
            EXPECT_TRUE(on_line(m.z, z)) << z;
        // The source behind the back plate, the tube's mouth its only step.
        EXPECT_LT(m.port.z_measure, plate - m.wall);
    }
    if (f.scalar()) {
        double rim = -f.ring_setback, plate = rim - f.ring_depth;
        for (int k = 1; k <= f.ring_count; ++k) {
            double R = f.mouth_dia / 2 + k * (f.ring_gap + f.ring_wall);
            for (const auto* lines : {&m.x, &m.y}) {
                EXPECT_TRUE(on_line(*lines, R)) << k;
                EXPECT_GE(cells_between(*lines, R, R + m.wall), 2) << k;
            }
        }
        for (double z : {rim, plate, plate - m.wall, -f.axial_length})
            EXPECT_TRUE(on_line(m.z, z)) << z;
        EXPECT_LT(m.port.z_measure, std::min(plate - m.wall, -f.axial_length));
    }
}

// The port drives the guide's own mode far enough behind the throat that
// the next mode of its symmetry is 40 dB down there, and the short sits a
// quarter guide wavelength behind the source.
TEST_P(FeedModel, PortSitsInTheGuideBehindItsDampingLength)
{
    const FeedGeometry& f = GetParam().feed;
    FullWaveModel m = build_model(f, GetParam().mesh);
    const WaveguidePort& p = m.port;
    EXPECT_EQ(p.circular, !f.pyramidal());
    if (f.pyramidal()) {
        EXPECT_DOUBLE_EQ(p.a, f.H_wg);
        EXPECT_DOUBLE_EQ(p.b, f.E_wg);
    } else {
        EXPECT_DOUBLE_EQ(p.radius, f.guide_dia / 2);
    }
    EXPECT_LT(p.z_excite, p.z_measure);
    EXPECT_LT(p.z_measure, m.z_throat);
    EXPECT_LE(m.z_throat, 0.0);
    double next_down_dB = 0;
    {
        double k = 2 * M_PI / f.wavelength;
        double kc = f.pyramidal() ? std::min(3 * M_PI / f.H_wg, std::hypot(M_PI / f.H_wg, 2 * M_PI / f.E_wg))
                                : 3.8317059702075125 / (f.guide_dia / 2);
        next_down_dB = -20 * std::log10(std::exp(-std::sqrt(kc * kc - k * k) * (m.z_throat - p.z_measure)));
    }
    EXPECT_GE(next_down_dB, 40 - 1e-6);
    double kc = f.pyramidal() ? M_PI / f.H_wg : 1.8411837813406593 / (f.guide_dia / 2);
    double k = 2 * M_PI / f.wavelength;
    EXPECT_NEAR(p.z_excite - m.z_short, 2 * M_PI / std::sqrt(k * k - kc * kc) / 4, 1e-9);
    EXPECT_NEAR(p.cutoff_wavenumber, kc, 1e-12);
}

// The quarter model: magnetic wall at x = 0, electric at y = 0, the mesh
// starting on both; the far-field box round all the metal in air and
// clear of the absorbing layer (its 8 outermost cells).
TEST_P(FeedModel, QuarterModelWithAFarFieldBoxInAir)
{
    FullWaveModel m = build_model(GetParam().feed, GetParam().mesh);
    EXPECT_EQ(m.boundary[0], Boundary::magnetic);
    EXPECT_EQ(m.boundary[2], Boundary::electric);
    for (int i : {1, 3, 4, 5})
        EXPECT_EQ(m.boundary[static_cast<std::size_t>(i)], Boundary::absorbing);
    EXPECT_EQ(m.x.front(), 0.0);
    EXPECT_EQ(m.y.front(), 0.0);
    const ModelBox& b = m.far_field_box;
    EXPECT_EQ(b.lo.x, 0.0);
    EXPECT_EQ(b.lo.y, 0.0);
    EXPECT_GE(cells_between(m.x, m.metal.hi.x, b.hi.x), 2);
    EXPECT_GE(cells_between(m.y, m.metal.hi.y, b.hi.y), 2);
    EXPECT_GE(cells_between(m.z, b.lo.z, m.metal.lo.z), 2);
    EXPECT_GE(cells_between(m.z, 0, b.hi.z), 2);
    EXPECT_GT(cells_between(m.x, b.hi.x, m.x.back()), 8);
    EXPECT_GT(cells_between(m.y, b.hi.y, m.y.back()), 8);
    EXPECT_GT(cells_between(m.z, m.z.front(), b.lo.z), 8);
    EXPECT_GT(cells_between(m.z, b.hi.z, m.z.back()), 8);
    // Nothing of the metal stands past the box's planes.
    for (const ModelBox& box : m.boxes) {
        EXPECT_LT(box.hi.x, b.hi.x);
        EXPECT_LT(box.hi.y, b.hi.y);
        EXPECT_GT(box.lo.z, b.lo.z);
    }
    for (const Revolved& r : m.bodies)
        for (const auto& q : r.outline) {
            EXPECT_LT(q.second, b.hi.x);
            EXPECT_GT(q.first, b.lo.z);
            EXPECT_LE(q.first, 0.0);
        }
}

// The engine takes a cell edge for metal where the edge's middle lies in
// metal: edges across z at the mesh's z lines, edges along z halfway
// between them. At every such point of the flare the boxes are metal
// exactly where the slanted walls are: each wall two cells thick along
// its normal, the H-plane wall reaching across y to the E-plane wall's
// outside and the other way round.
TEST(FeedModel, FlaredWallBoxesAreTheSlantedWallsWhereTheEngineLooks)
{
    for (MeshDensity mesh : {MeshDensity::quick, MeshDensity::normal}) {
        for (const FeedGeometry& f : {horn20(), short_horn()}) {
            FullWaveModel m = build_model(f, mesh);
            double a = f.H_wg / 2, b = f.E_wg / 2, A = f.H_aperture / 2, B = f.E_aperture / 2, L = f.axial_length;
            double tx = m.wall * std::hypot(1, (A - a) / L), ty = m.wall * std::hypot(1, (B - b) / L);
            std::vector<double> planes, xs, ys;
            for (std::size_t k = 0; k < m.z.size(); ++k) {
                if (m.z[k] < -L - 1e-9 || m.z[k] > 1e-9)
                    continue;
                planes.push_back(m.z[k]);
                if (k + 1 < m.z.size() && m.z[k + 1] <= 1e-9)
                    planes.push_back((m.z[k] + m.z[k + 1]) / 2);
            }
            for (const auto& [lines, points] : {std::pair{&m.x, &xs}, std::pair{&m.y, &ys}})
                for (std::size_t i = 0; i < lines->size(); ++i) {
                    points->push_back((*lines)[i]);
                    if (i + 1 < lines->size())
                        points->push_back(((*lines)[i] + (*lines)[i + 1]) / 2);
                }
            int metal = 0, wrong = 0;
            for (double z : planes) {
                double t = (z + L) / L, x_in = a + (A - a) * t, y_in = b + (B - b) * t;
                std::vector<ModelBox> here;
                for (const ModelBox& box : m.boxes)
                    if (z >= box.lo.z && z <= box.hi.z)
                        here.push_back(box);
                for (double x : xs)
                    for (double y : ys) {
                        // Points on a face are the engine's to round either way.
                        double faces[] = {x - x_in, x - x_in - tx, y - y_in, y - y_in - ty};
                        if (std::any_of(std::begin(faces), std::end(faces), [](double d) { return std::fabs(d) < 1e-6; }))
                            continue;
                        bool wall = (x >= x_in && x <= x_in + tx && y <= y_in + ty)
                                    || (y >= y_in && y <= y_in + ty && x <= x_in + tx);
                        bool boxed = false;
                        for (const ModelBox& box : here)
                            boxed = boxed || (x >= box.lo.x && x <= box.hi.x && y >= box.lo.y && y <= box.hi.y);
                        metal += wall;
                        wrong += wall != boxed;
                    }
            }
            EXPECT_GT(metal, 1000);
            EXPECT_EQ(wrong, 0) << mesh_name(mesh) << " " << f.axial_length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Feeds, FeedModel,
                         testing::Values(Case{"horn20_quick", horn20(), MeshDensity::quick},
                                         Case{"horn20_normal", horn20(), MeshDensity::normal},
                                         Case{"short_horn_fine", short_horn(), MeshDensity::fine},
                                         Case{"cone_normal", cone(), MeshDensity::normal},
                                         Case{"w2imu_quick", w2imu(), MeshDensity::quick},
                                         Case{"choke_normal", choke(), MeshDensity::normal},
                                         Case{"scalar_quick", scalar_feed(), MeshDensity::quick}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// With a launcher: the half x >= 0 (the probe breaks the symmetry in y),
// the metal mirrored, the pin six cells across with the grading no faster
// than the air's, the probe damping length ahead of the throat and the
// guide closed the launcher's distance behind it, and the far-field box
// round the connector's body too.
TEST(FeedModel, LauncherFedModelIsTheHalfWithTheProbeMeshedFine)
{
    for (FeedGeometry f : {horn20(), w2imu()}) {
        f.probe_pin = 1.27;
        f.probe_hole = 4.10;
        f.probe_length = 5.9;
        f.probe_from_short = 5.7;
        FullWaveModel m = build_model(f, MeshDensity::quick);
        FullWaveModel plain = build_model([f] { FeedGeometry g = f; g.probe_pin = 0; return g; }(), MeshDensity::quick);
        ASSERT_TRUE(m.launcher);
        EXPECT_FALSE(plain.launcher);
        EXPECT_EQ(m.x.front(), 0.0);
        EXPECT_EQ(m.boundary[0], Boundary::magnetic);
        EXPECT_EQ(m.boundary[2], Boundary::absorbing);
        EXPECT_LT(m.y.front(), m.far_field_box.lo.y);
        double wall = f.pyramidal() ? f.E_wg / 2 : f.guide_dia / 2;
        EXPECT_TRUE(on_line(m.y, wall) && on_line(m.y, -wall) && on_line(m.y, -wall - m.wall));
        EXPECT_NEAR(m.coax.z, plain.port.z_measure, 1e-9);
        EXPECT_NEAR(m.coax.z - m.z_short, 5.7, 1e-9);
        EXPECT_NEAR(m.coax.wall - m.coax.tip, 5.9, 1e-9);
        // Three cells across the half pin that the model holds.
        EXPECT_EQ(cells_between(m.x, 0, m.coax.pin), 3);
        EXPECT_EQ(cells_between(m.z, m.coax.z - m.coax.pin, m.coax.z + m.coax.pin), 6);
        for (const std::vector<double>* axis : {&m.x, &m.y, &m.z})
            for (std::size_t i = 1; i < axis->size(); ++i)
                EXPECT_GT((*axis)[i] - (*axis)[i - 1], 0.5 * m.coax.pin / 3);
        for (double line : {m.coax.tip, m.coax.measure, m.coax.excite, m.coax.closed})
            EXPECT_TRUE(on_line(m.y, line)) << line;
        // Every box but the connector's body has its image below y = 0
        // (or spans it), and the body stands on the wall over the probe.
        ASSERT_FALSE(m.boxes.empty());
        const ModelBox& body = m.boxes.back();
        EXPECT_NEAR(body.lo.y, m.coax.wall, 1e-9);
        EXPECT_NEAR(body.hi.y, m.coax.closed + m.wall, 1e-9);
        for (std::size_t i = 0; i + 1 < m.boxes.size(); ++i) {
            const ModelBox& b = m.boxes[i];
            bool mirrored = std::any_of(m.boxes.begin(), m.boxes.end(), [&](const ModelBox& c) {
                return std::fabs(c.lo.y + b.hi.y) < 1e-9 && std::fabs(c.hi.y + b.lo.y) < 1e-9
                       && std::fabs(c.lo.z - b.lo.z) < 1e-9 && std::fabs(c.lo.x - b.lo.x) < 1e-9;
            });
            EXPECT_TRUE(mirrored) << b.lo.y << " " << b.hi.y << " " << b.lo.z;
        }
        EXPECT_GT(m.far_field_box.hi.y, m.coax.closed + m.wall);
        EXPECT_NEAR(m.far_field_box.lo.y, -m.far_field_box.hi.y, 1e-9);
    }
}

TEST(FeedModel, MeshDensities)
{
    EXPECT_EQ(cells_per_wavelength(MeshDensity::quick), 30);
    EXPECT_EQ(cells_per_wavelength(MeshDensity::normal), 55);
    EXPECT_EQ(cells_per_wavelength(MeshDensity::fine), 70);
}

// WR-90 at 10368 MHz: TE30 (cutoff 3 pi / a) is the slowest of TE10's
// symmetry to die, at 0.3504 /mm: 40 dB in 13.14 mm. A mode barely cut
// off, or one that propagates, gets the three wavelengths that bound it.
TEST(FeedModel, DampingLength)
{
    EXPECT_NEAR(damping_length(3 * M_PI / 22.86, lambda_10368), 13.14, 0.01);
    EXPECT_NEAR(damping_length(0.1, lambda_10368), 3 * lambda_10368, 1e-9);
    EXPECT_NEAR(damping_length(100, lambda_10368), lambda_10368 / 4, 1e-9);
}

TEST(MeshLines, KeepsEveryFixedLineExactlyAndSplitsGapsEvenly)
{
    double cell = 0.3;
    std::vector<double> fixed = {0, 11.43, 11.43 + 2 * cell, 5.0000000001, 5, 20};
    std::vector<double> lines = mesh_lines(fixed, cell);
    for (double v : {0.0, 11.43, 11.43 + 2 * cell, 20.0})
        EXPECT_NE(std::find(lines.begin(), lines.end(), v), lines.end()) << v;
    EXPECT_EQ(cells_between(lines, 11.43, 11.43 + 2 * cell), 2);
    EXPECT_LE(largest_cell(lines), cell * (1 + 1e-12));
    // Lines closer than a millionth of a mm are one line.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](double v) { return std::fabs(v - 5) < 1e-6; }), 1);
}

}  // namespace

namespace {

// The number after `label` in a template's text.
double printed(const std::string& text, const std::string& label)
{
    auto at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    double v = 0;
    if (at != std::string::npos) {
        EXPECT_EQ(std::sscanf(text.c_str() + at + label.size(), "%lf", &v), 1) << label;
    }
    return v;
}

}  // namespace

// A scalar template is modelled as it builds the feed, for the design's
// walls and for a thicker sheet: every ring's wall inside its circle on
// the back plate, from the plate's back face up to its opening, the plate
// out to its printed outside, the cone and the tube as printed, the probe
// and the disc over the tube's foot where the template puts them.
TEST(FeedModel, ScalarTemplateModelledAsItBuildsTheFeed)
{
    const ScalarTable* table = nullptr;
    for (const ScalarTable& t : shipped_scalars())
        if (t.design.name == "m140r4")
            table = &t;
    ASSERT_NE(table, nullptr);
    TempFolder folder("scalar-model");
    for (double sheet : {0.0, 2.0}) {
        std::ostringstream os;
        write_scalar_template(os, table->design, lambda_10368, 10368, 10, "TV dish feed", sheet);
        const std::string text = os.str();
        SimulateRequest r;
        r.file = folder.path + "/tv.PS";
        r.mesh = MeshDensity::quick;
        std::ofstream(r.file, std::ios::binary) << text;
        SimulateDesign d;
        ASSERT_FALSE(read_simulated_design(r, d).has_value());
        ASSERT_FALSE(check_simulated_design(r, d).has_value());
        ASSERT_EQ(d.scalar, table);
        FullWaveModel m = build_model(d.geometry, r.mesh);

        double t = printed(text, "% Cut the parts from sheet ");
        double front = printed(text, "Back plate's front face ");
        double depth = printed(text, "wide between walls, ");
        double plate_outside = printed(text, "Back plate: ");
        double cone = printed(text, ", cone to the mouth's inside diameter M = ");
        double tube = printed(text, "around \\(+ 7.0 mm overlap\\) x ");
        double probe = printed(text, "(probe ");
        std::vector<double> circles;
        {
            std::istringstream in(text.substr(text.find("dashed circles: ") + 16));
            double v = 0;
            std::string unit;
            while (in >> v >> unit) {
                circles.push_back(v);
                if (unit.back() == ')')
                    break;
            }
        }
        ASSERT_EQ(circles.size(), 4u);
        EXPECT_NEAR(m.wall, t, 0.005);
        EXPECT_NEAR(depth, front, 0.05);  // the openings in the mouth's plane
        // Each wall: inside its circle, t thick, from the plate's back face
        // to the mouth's plane.
        for (double dia : circles) {
            bool found = false;
            for (const Revolved& b : m.bodies) {
                const auto& o = b.outline;
                if (o.size() != 4 || std::fabs(o[0].second - dia / 2) > 0.05 || std::fabs(o[1].second - o[0].second) > 1e-9)
                    continue;
                found = true;
                EXPECT_NEAR(o[2].second - o[1].second, t, 0.005);
                EXPECT_NEAR(o[0].first, -front - t, 0.06);
                EXPECT_NEAR(o[1].first, 0.0, 1e-9);
            }
            EXPECT_TRUE(found) << dia;
        }
        // The plate: t thick behind its front face, out to the printed outside.
        bool plate = false;
        for (const Revolved& b : m.bodies) {
            const auto& o = b.outline;
            if (o.size() == 4 && std::fabs(o[1].first - (-front)) < 0.06 && std::fabs(o[2].second - plate_outside / 2) < 0.05) {
                plate = true;
                EXPECT_NEAR(o[1].first - o[0].first, t, 0.005);
            }
        }
        EXPECT_TRUE(plate) << plate_outside;
        EXPECT_NEAR(d.geometry.mouth_dia, cone, 0.05);
        // The probe and the disc's inside, measured on the tube from the
        // cone's throat.
        double L = d.geometry.axial_length;
        EXPECT_NEAR(-m.port.z_excite, L + probe, 0.06);
        EXPECT_NEAR(-m.z_short, L + tube, 0.06);
        EXPECT_NEAR(m.z_throat, -L, 1e-9);
    }
}
