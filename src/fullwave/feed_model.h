// The full-wave model of a horn feed, as plain data for the FDTD engine's
// driver: mesh lines, metal, the waveguide port, the far-field box and the
// boundaries. The feed radiates along +z with its mouth in the plane z = 0
// and its E field along y; by the feed's two planes of symmetry only the
// quarter x >= 0, y >= 0 is modelled, with a magnetic wall at x = 0 (the
// field's tangential E is even there) and an electric wall at y = 0 (it is
// odd there), and the far field is mirrored. Lengths in mm, frequencies in
// Hz. Pure computation.
#pragma once

#include "antenna/built_feed.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

enum class MeshDensity { quick, normal, fine };
// Cells per free-space wavelength: 30, 55, 70.
int cells_per_wavelength(MeshDensity mesh);
// "quick", "normal", "fine".
const char* mesh_name(MeshDensity mesh);

// The feed as built (pyramidal, a cone, a choke or a scalar feed), at the
// frequency modelled.
struct FeedGeometry : BuiltFeed {
    double wavelength = 0;  // free space, at the frequency modelled
    // As the choke's or scalar feed's template builds it: the sheet's
    // thickness, the tube's closed end (its outside face) and the probe
    // where TE11 is launched, all behind the mouth. 0: walls two cells thick, and the tube closed
    // and the probe placed by the damping length as for a horn.
    double wall = 0, tube_closed = 0, launch = 0;
    // The probe launcher that feeds the guide (its coax's pin and PTFE
    // diameters, the probe's length from the inside wall and its axis's
    // distance from the short's inside face); a pin of 0: the guide is
    // fed by its own mode at a port instead.
    double probe_pin = 0, probe_hole = 0, probe_length = 0, probe_from_short = 0;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct ModelBox {
    Vec3 lo, hi;
};

// A polygon in the (z, r) half-plane turned about the z axis.
struct Revolved {
    std::vector<std::pair<double, double>> outline;  // (z, r)
};

enum class Boundary { electric, magnetic, absorbing };

struct WaveguidePort {
    bool circular = false;  // TE11 in a round guide, else TE10
    double a = 0, b = 0;    // rectangular guide's inside, H- and E-plane
    double radius = 0;      // round guide's inside
    double z_excite = 0;    // the source's plane
    double z_measure = 0;   // where the waves are told apart, nearer the horn
    double cutoff_wavenumber = 0;  // 1/mm
};

// The launcher's coax: its TEM mode port in the PTFE line, the line along
// y through the guide's wall at z, its pin standing into the guide; the
// line closed behind the source.
struct CoaxFeed {
    double pin = 0, hole = 0;        // radii
    double z = 0;                    // the probe's axis
    double wall = 0;                 // the inside wall (y)
    double tip = 0;                  // the pin's end (y)
    double measure = 0, excite = 0, closed = 0;  // along y, outward
    double outer = 0;                // half width of the connector's metal body
};

struct FullWaveModel {
    double frequency = 0;    // Hz
    double wavelength = 0;   // mm
    double cell = 0;         // largest cell, mm
    double wall = 0;         // thickness of every wall, mm (two cells)
    double bandwidth = 0;    // of the Gaussian pulse, -20 dB, Hz
    std::vector<double> x, y, z;
    // x low, x high, y low, y high, z low, z high.
    std::array<Boundary, 6> boundary{};
    // Metal. A pyramidal horn's flared walls are boxes too, thin slices
    // about each plane across z where the engine samples the metal (the
    // mesh's z lines and the planes halfway between them), each the
    // wall's section there: the same cells as the slanted walls, set up
    // in a fraction of the time.
    std::vector<ModelBox> boxes;
    std::vector<Revolved> bodies;
    WaveguidePort port;
    // With a launcher the guide is fed through it (and the model is the
    // half x >= 0 only: the probe breaks the symmetry in y).
    bool launcher = false;
    CoaxFeed coax;
    ModelBox far_field_box;
    // The extent of all the metal.
    ModelBox metal;
    // The air's cells grow outward from the metal up to this.
    double largest_cell = 0;
    // The guide's mouth into the flare, and where the guide is shorted.
    double z_throat = 0, z_short = 0;
    std::size_t cells() const { return x.size() * y.size() * z.size(); }
};

FullWaveModel build_model(const FeedGeometry& feed, MeshDensity mesh);

// The guide length over which the slowest mode that the port or the throat
// can excite beside the guide's own (the next one of the same symmetry)
// falls by 40 dB: ln(100) over its attenuation, at least a quarter
// wavelength. `next_cutoff` in 1/mm, `wavelength` in mm.
double damping_length(double next_cutoff, double wavelength);

// Guide wavelength of a mode of cutoff wavenumber kc (1/mm); 0 below cutoff.
double guide_wavelength_of(double kc, double wavelength);
