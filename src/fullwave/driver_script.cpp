/*
 * Writes a full-wave model out as the text of a Python program. driver_script puts the numbers
 * into a dict named MODEL and appends fixed steps that read it, so the two halves are tied only by
 * the dict's keys: a key renamed on one side must be renamed on the other. For a model with a
 * launcher, a 'coax' entry is added and two passages of the steps, the port and the reflection,
 * are swapped for coax versions. Nothing is run or saved here; the caller gets a string.
 */
#include "fullwave/driver_script.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Seventeen significant digits bring back the same double when Python reads the text, so mesh
// lines and metal faces that coincide in the model still coincide in the script. The value must be
// finite: Python would take inf or nan for an undefined name.
std::string number(double v)
{
    // The longest result, with sign, point, 17 digits and a three-digit exponent, is 24
    // characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Gives a Python list such as [0, 2.5], and [] for no values.
std::string list(const std::vector<double>& v)
{
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + number(v[i]);
    return s + "]";
}

std::string point(const Vec3& p) { return list({p.x, p.y, p.z}); }

// The quotes are part of the text, so that each name lands in the script as a Python string. The 8
// in PML_8 is the number of mesh cells the absorbing layer takes, and has to match absorbing_cells
// in feed_model.cpp, which adds those cells outside the clearance.
const char* boundary_name(Boundary b)
{
    return b == Boundary::electric ? "'PEC'" : b == Boundary::magnetic ? "'PMC'" : "'PML_8'";
}

// The steps, the same for every model. The waveguide modes are written
// with the guide's axis at x = y = 0: TE10 with E along y, TE11 polarised
// along y, its field from the Bessel functions of the round guide; the
// current's mode is minus the field's turned about z, so that a wave going
// to +z has voltage over current equal to the wave impedance.
const char* const steps = R"PY(
import os, sys, time
T0 = time.time()
# The far field's sums run on the threads asked for, as the engine does.
if MODEL['threads'] > 0:
    for _name in ('OPENBLAS_NUM_THREADS', 'OMP_NUM_THREADS', 'MKL_NUM_THREADS'):
        os.environ[_name] = str(MODEL['threads'])
import numpy as np
# Debian's openEMS bindings still spell numpy's old scalar aliases.
for _alias, _type in (('float', float), ('int', int), ('complex', complex)):
    if not hasattr(np, _alias):
        setattr(np, _alias, _type)
import h5py
from CSXCAD import ContinuousStructure, CSPrimitives
from openEMS import openEMS

HERE = os.path.dirname(os.path.abspath(__file__))

def say(*words):
    print('quelmir-driver:', *words, flush=True)

def mode_functions(port):
    if not port['circular']:
        k = np.pi / port['a']
        return [0, 'cos(%r*x)' % k, 0], ['-cos(%r*x)' % k, 0, 0]
    r = port['radius']
    kc = port['kc']
    j1p = '0.5*(j0({k}*rho)-jn(2,{k}*rho))'.format(k=repr(kc))
    er = '({c})*sin(a)*j1({k}*rho)/rho'.format(c=repr(-1 / kc ** 2), k=repr(kc))
    ea = '({c})*cos(a)*{j}'.format(c=repr(-1 / kc), j=j1p)
    hr = '({c})*cos(a)*{j}'.format(c=repr(1 / kc), j=j1p)
    ha = '({c})*sin(a)*j1({k}*rho)/rho'.format(c=repr(-1 / kc ** 2), k=repr(kc))
    inside = '(rho<{})'.format(repr(r))
    e = ['({r}*cos(a)-{t}*sin(a))*{m}'.format(r=er, t=ea, m=inside),
         '({r}*sin(a)+{t}*cos(a))*{m}'.format(r=er, t=ea, m=inside), 0]
    h = ['({r}*cos(a)-{t}*sin(a))*{m}'.format(r=hr, t=ha, m=inside),
         '({r}*sin(a)+{t}*cos(a))*{m}'.format(r=hr, t=ha, m=inside), 0]
    return e, h

def build():
    m = MODEL
    fdtd = openEMS(NrTS=m['max_timesteps'], EndCriteria=m['end_criteria'])
    fdtd.SetGaussExcite(m['f0'], m['fc'])
    fdtd.SetBoundaryCond(m['boundary'])
    csx = ContinuousStructure()
    fdtd.SetCSX(csx)
    grid = csx.GetGrid()
    grid.SetDeltaUnit(1e-3)
    for axis in 'xyz':
        grid.SetLines(axis, np.array(m['mesh'][axis]))
    # Boxes only: the engine tests each cell's edges against a box at a
    # fraction of the cost of a polygon.
    metal = csx.AddMetal('feed')
    for lo, hi in m['boxes']:
        metal.AddBox(lo, hi, priority=10)
    for outline in m['bodies']:
        # In the plane y = 0 a polygon's coordinates run (z, x).
        p = CSPrimitives.CSPrimRotPoly(csx.GetParameterSet(), metal, norm_dir='y')
        p.SetCoords([q[0] for q in outline], [q[1] for q in outline])
        p.SetRotAxisDir('z')
        p.SetAngle(0, 2 * np.pi)
        p.SetPriority(10)
    port = m['port']
    e, h = mode_functions(port)
    wg = fdtd.AddWaveGuidePort(0, port['start'], port['stop'], 'z', e, h, port['kc'] * 1e3, excite=1)
    box = m['far_field_box']
    # The engine records the box's faces off the planes of symmetry.
    fdtd.CreateNF2FFBox(start=box[0], stop=box[1], frequency=[m['f0']])
    return fdtd, wg

def far_field(sim, f0, theta_deg, phi_deg, mirror):
    """E_theta, E_phi (theta by phi) at 1 m from the origin, from the
    equivalent currents J = n x H, M = -n x E on the recorded faces and on
    their images in the planes of symmetry (mirror: axis -> 'PEC' or
    'PMC', the plane through 0). For a face the phase exp(jk r.r') is the
    product of one factor per axis, so each current's sum over the face
    is one matrix product; an image adds the factor's conjugate, with the
    sign that the mirror gives that component."""
    k = 2 * np.pi * f0 / 299792458.0
    Z0 = 376.730313668
    th = np.deg2rad(np.asarray(theta_deg, float))[:, None]
    ph = np.deg2rad(np.asarray(phi_deg, float))[None, :]
    ct, st = (np.cos(th) + 0 * ph).ravel(), (np.sin(th) + 0 * ph).ravel()
    cp, sp = (np.cos(ph) + 0 * th).ravel(), (np.sin(ph) + 0 * th).ravel()
    direction = (st * cp, st * sp, ct)
    N = np.zeros((3, ct.size), complex)
    L = np.zeros((3, ct.size), complex)
    for n in range(6):
        fe = os.path.join(sim, 'nf2ff_E_%d.h5' % n)
        fh = os.path.join(sim, 'nf2ff_H_%d.h5' % n)
        if not os.path.exists(fe):
            continue
        with h5py.File(fe, 'r') as a, h5py.File(fh, 'r') as b:
            lines = [np.array(a['Mesh'][c], float) for c in 'xyz']
            E = np.array(a['FieldData/FD/f0_real'], float) + 1j * np.array(a['FieldData/FD/f0_imag'])
            H = np.array(b['FieldData/FD/f0_real'], float) + 1j * np.array(b['FieldData/FD/f0_imag'])
        # Stored (component, z, y, x).
        E = E.transpose(0, 3, 2, 1)
        H = H.transpose(0, 3, 2, 1)
        normal_axis = [len(l) for l in lines].index(1)
        p, q = [axis for axis in range(3) if axis != normal_axis]
        normal = np.zeros(3)
        normal[normal_axis] = 1.0 if lines[normal_axis][0] >= 0 else -1.0
        def weights(l):
            d = np.diff(l)
            w = np.empty(len(l))
            w[1:-1] = 0.5 * (d[1:] + d[:-1])
            w[0], w[-1] = 0.5 * d[0], 0.5 * d[-1]
            return w
        area = np.outer(weights(lines[p]), weights(lines[q]))
        shape = (3, len(lines[p]), len(lines[q]))
        J = np.cross(normal[:, None, None, None], H, axis=0).reshape(shape)
        M = -np.cross(normal[:, None, None, None], E, axis=0).reshape(shape)
        factors = {}
        def factor(axis, sign):
            if (axis, sign) not in factors:
                f = np.exp(1j * k * np.outer(direction[axis], lines[axis]))
                factors[(axis, sign)] = f + sign * np.conj(f) if axis in mirror else f
            return factors[(axis, sign)]
        for current, total, electric in ((J, N, True), (M, L, False)):
            for c in (p, q):
                def sign(axis):
                    # An electric current's image in a magnetic wall keeps
                    # its parallel part and turns its normal one; in an
                    # electric wall the other way round; a magnetic
                    # current's the opposite of an electric one's.
                    if axis not in mirror:
                        return 1
                    keeps_parallel = (mirror[axis] == 'PMC') == electric
                    return (-1 if c == axis else 1) if keeps_parallel else (1 if c == axis else -1)
                T = (current[c] * area) @ factor(q, sign(q)).T
                total[c] += np.einsum('pd,dp->d', T, factor(p, sign(p))) * factor(normal_axis, sign(normal_axis))[:, 0]
    N_theta = N[0] * ct * cp + N[1] * ct * sp - N[2] * st
    N_phi = -N[0] * sp + N[1] * cp
    L_theta = L[0] * ct * cp + L[1] * ct * sp - L[2] * st
    L_phi = -L[0] * sp + L[1] * cp
    g = 1j * k / (4 * np.pi) * np.exp(-1j * k)
    shape = (th.size, ph.size)
    return (-g * (L_phi + Z0 * N_theta)).reshape(shape), (g * (L_theta - Z0 * N_phi)).reshape(shape)

def main():
    m = MODEL
    sim = os.path.join(HERE, 'fields')
    fdtd, wg = build()
    cells = len(m['mesh']['x']) * len(m['mesh']['y']) * len(m['mesh']['z'])
    say('start', cells, 'cells')
    t_built = time.time()
    fdtd.Run(sim, cleanup=True, verbose=0, numThreads=m['threads'])
    say('far field')
    t_run = time.time()
    # The quarter phi 0 to 90 degrees: the reader mirrors the rest.
    theta = np.arange(0.0, 180.0 + 0.5 * m['theta_step'], m['theta_step'])
    phi = np.arange(0.0, 90.0 + 0.5 * m['phi_step'], m['phi_step'])
    Et, Ep = far_field(sim, m['f0'], theta, phi, {int(a): t for a, t in m['mirror'].items()})
    out = ['# quelmir full-wave results 2', 'cells %d' % cells, 'seconds %.1f' % (t_run - T0)]
    f0 = m['f0']
    freqs = f0 * np.linspace(0.95, 1.05, 11)
    wg.CalcPort(sim, freqs)
    s11 = wg.uf_ref / wg.uf_inc
    for f, s in zip(freqs, s11):
        out.append('s11 %.9e %.9e %.9e' % (f, s.real, s.imag))
    for i, th in enumerate(theta):
        for j, ph in enumerate(phi):
            out.append('field %g %g %.9e %.9e %.9e %.9e' % (th, ph, Et[i, j].real, Et[i, j].imag,
                                                           Ep[i, j].real, Ep[i, j].imag))
    target = os.path.join(HERE, m['results'])
    if os.path.lexists(target + '.part'):
        os.unlink(target + '.part')
    fd = os.open(target + '.part', os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o600)
    with os.fdopen(fd, 'w') as f:
        f.write('\n'.join(out) + '\n')
    os.replace(target + '.part', target)
    say('seconds %.3f %.3f %.3f' % (t_built - T0, t_run - t_built, time.time() - t_run))
    say('done')

if __name__ == '__main__':
    main()
)PY";

// With a launcher the guide is fed through the coax: its PTFE and pin, and
// a TEM port in the line (the wave going to -y, into the guide), whose
// reflection is referred to the line's own impedance.
const char* const guide_port =
    "    wg = fdtd.AddWaveGuidePort(0, port['start'], port['stop'], 'z', e, h, port['kc'] * 1e3, excite=1)\n";
// Takes the place of the guide's port and sets the same name, wg, which the later steps use. The
// priorities decide what fills a shared spot: PTFE at 20 cuts through the feed's metal at 10, and
// the pin at 30 through the PTFE. The mode's field falls as one over the radius, hence x and z
// over the radius squared, and the ring factor makes it zero outside the gap between pin and hole,
// so the port box may be 1.2 hole radii wide. The cutoff is 0 because a TEM wave has none.
const char* const coax_port = R"PY(    c = m['coax']
    ptfe = csx.AddMaterial('ptfe', epsilon=c['epsilon'])
    ptfe.AddCylinder([0, c['ptfe_from'], c['z']], [0, c['closed'], c['z']], c['hole'], priority=20)
    pin = csx.AddMetal('pin')
    pin.AddCylinder([0, c['tip'], c['z']], [0, c['closed'], c['z']], c['pin'], priority=30)
    r2 = '(x*x+(z-({z}))*(z-({z})))'.format(z=repr(c['z']))
    ring = '({r}>{a})*({r}<{b})'.format(r=r2, a=repr(c['pin'] ** 2), b=repr(c['hole'] ** 2))
    e = ['x/{r}*{m}'.format(r=r2, m=ring), 0, '(z-({z}))/{r}*{m}'.format(z=repr(c['z']), r=r2, m=ring)]
    h = ['(z-({z}))/{r}*{m}'.format(z=repr(c['z']), r=r2, m=ring), 0, '-x/{r}*{m}'.format(r=r2, m=ring)]
    w = 1.2 * c['hole']
    wg = fdtd.AddWaveGuidePort(0, [0, c['excite'], c['z'] - w], [w, c['measure'], c['z'] + w], 'y', e, h, 0,
                               excite=1)
    wg.ref_index = np.sqrt(c['epsilon'])
)PY";
// Must match its line in the steps character for character, indent and line end included, as
// guide_port must match its own; replaced finds them by their text.
const char* const guide_reflection = "    wg.CalcPort(sim, freqs)\n";
// The wave impedance in the PTFE: 376.73 over the root of 2.06, about 262.5 ohms.
const char* const coax_reflection =
    "    wg.CalcPort(sim, freqs, ref_impedance=376.730313668 / np.sqrt(m['coax']['epsilon']))\n";

// Changes the first occurrence only, in its own copy of the text. When the passage is not found
// the text comes back as it was, with no error, so an edit to the steps that touches a swapped
// line needs the same edit in the constant searched for.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// The order of the parts matters little inside the dict, but MODEL has to be complete before the
// steps, which read it as soon as they start: the thread count must reach the environment before
// numpy is imported.
std::string driver_script(const FullWaveModel& m, const DriverSettings& s)
{
    std::ostringstream os;
    // The energy limit goes from decibels to a plain power ratio: -35 dB becomes 10 to the power
    // -3.5, about 0.000316. A thread count of 0 leaves the environment untouched and is handed on
    // to the engine as it is.
    os << "# The full-wave model of a horn feed, written by quelmir simulate: every\n"
       << "# length in mm, the mouth in the plane z = 0, the quarter x >= 0, y >= 0.\n"
       << "MODEL = {\n"
       << "    'f0': " << number(m.frequency) << ",\n"
       << "    'fc': " << number(m.bandwidth) << ",\n"
       << "    'max_timesteps': " << s.max_timesteps << ",\n"
       << "    'end_criteria': " << number(std::pow(10.0, s.end_energy_dB / 10)) << ",\n"
       << "    'threads': " << s.threads << ",\n"
       << "    'results': '" << s.results << "',\n"
       << "    'theta_step': " << number(theta_step) << ", 'phi_step': " << number(phi_step) << ",\n"
       << "    'mirror': {";
    // The planes of symmetry: the model's low faces that are walls.
    for (int axis = 0; axis < 3; ++axis) {
        // The boundaries run low x, high x, low y, high y, low z, high z, so the low faces are
        // entries 0, 2 and 4. A model without a launcher gives {0: 'PMC', 1: 'PEC', }.
        Boundary b = m.boundary[static_cast<std::size_t>(2 * axis)];
        // An absorbing low face gets no entry, so the far-field sum adds no image across it. With
        // a launcher the low y face is such a one, and only the x = 0 plane is mirrored.
        if (b != Boundary::absorbing)
            os << axis << ": '" << (b == Boundary::electric ? "PEC" : "PMC") << "', ";
    }
    os << "},\n"
       << "    'boundary': [";
    for (std::size_t i = 0; i < m.boundary.size(); ++i)
        os << (i ? ", " : "") << boundary_name(m.boundary[i]);
    // Coordinates stay in mm throughout, because the steps set the grid's unit to 0.001 m; the
    // mode functions are evaluated in the same unit.
    os << "],\n"
       << "    'mesh': {'x': " << list(m.x) << ",\n"
       << "             'y': " << list(m.y) << ",\n"
       << "             'z': " << list(m.z) << "},\n"
       << "    'boxes': [";
    // Each box is a pair of corners, low then high. The comma left after the last one is valid
    // Python, and so is the empty list when there are none.
    for (const ModelBox& b : m.boxes)
        os << "(" << point(b.lo) << ", " << point(b.hi) << "), ";
    os << "],\n    'bodies': [";
    // Each outline is a list of (z, radius) pairs, the order in which the steps hand the
    // coordinates over for turning about z. A pyramidal horn is made of boxes alone and leaves
    // this list empty.
    for (const Revolved& r : m.bodies) {
        os << "[";
        for (const auto& q : r.outline)
            os << "(" << number(q.first) << ", " << number(q.second) << "), ";
        os << "], ";
    }
    const WaveguidePort& p = m.port;
    // The port starts on the axis, so it reaches half the guide's width and height, or the radius:
    // a 22.86 by 10.16 mm guide gives 11.43 and 5.08.
    double half_x = p.circular ? p.radius : p.a / 2, half_y = p.circular ? p.radius : p.b / 2;
    // The cutoff wavenumber is per mm, as the mode functions need it, and the steps multiply it by
    // 1000 for the port: a 22.86 mm width gives 0.1374 per mm, 137.4 per metre. The port runs from
    // the source to the measuring plane in front of it, which sets the wave going to +z. These
    // keys are needed with a launcher too, since mode_functions still reads them before the coax
    // modes take over.
    os << "],\n"
       << "    'port': {'circular': " << (p.circular ? "True" : "False") << ", 'a': " << number(p.a)
       << ", 'b': " << number(p.b) << ", 'radius': " << number(p.radius)
       << ", 'kc': " << number(p.cutoff_wavenumber) << ",\n"
       << "             'start': " << point(Vec3{0, 0, p.z_excite})
       << ", 'stop': " << point(Vec3{half_x, half_y, p.z_measure}) << "},\n"
       << "    'far_field_box': (" << point(m.far_field_box.lo) << ", " << point(m.far_field_box.hi) << "),\n";
    // The coax dimensions are filled in only for a launcher, so without one the dict is closed
    // here and the steps go out unchanged.
    if (!m.launcher) {
        os << "}\n" << steps;
        return os.str();
    }
    const CoaxFeed& c = m.coax;
    // In a round guide the wall curves away from the hole's centre line, so the PTFE starts at the
    // wall's height at the hole's edge: a radius of 10 and a hole radius of 2 give 9.80, not 10.
    // The hole must be smaller than the guide, or the root has no real value. coax_feed puts a
    // mesh line at the same height.
    double ptfe_from = p.circular ? std::sqrt(c.wall * c.wall - c.hole * c.hole) : c.wall;
    // The permittivity repeats ptfe_permittivity in feed_model.cpp, which set the distance from
    // the source to the closed end as a quarter wavelength in PTFE, about 5.23 mm at a 30 mm
    // wavelength. The two must change together, or that end no longer sends the wave back in
    // phase.
    os << "    'coax': {'epsilon': 2.06, 'pin': " << number(c.pin) << ", 'hole': " << number(c.hole)
       << ", 'z': " << number(c.z) << ", 'tip': " << number(c.tip) << ", 'ptfe_from': " << number(ptfe_from)
       << ",\n             'measure': " << number(c.measure) << ", 'excite': " << number(c.excite)
       << ", 'closed': " << number(c.closed) << "},\n"
       << "}\n"
       << replaced(replaced(steps, guide_port, coax_port), guide_reflection, coax_reflection);
    // Both swaps belong together: the coax port without its reflection step would be referred to
    // the wrong impedance, and that step reads the 'coax' entry, which only this branch writes.
    return os.str();
}
