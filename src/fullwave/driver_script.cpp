/*
 * Turns a model into the text of a complete Python program. The helpers write C++ values as Python
 * literals, driver_script joins them into the dictionary MODEL, and the fixed text in steps
 * follows and reads MODEL by key, so a key or the order inside a tuple has to change in both
 * places. When the program runs, build sets up the engine, and the run must come before the
 * far-field and port calculations, which read the files it leaves. The results go to a .part file
 * that is renamed once complete, in the line format that parse_results reads.
 */
#include "fullwave/driver_script.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Seventeen significant digits bring a double back exactly when Python reads it, so mesh lines and
// metal edges that were equal here stay equal there. The value must be finite: inf and nan are not
// Python literals.
std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// An empty vector gives [], and {0, 2.5} gives [0, 2.5].
std::string list(const std::vector<double>& v)
{
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + number(v[i]);
    return s + "]";
}

std::string point(const Vec3& p) { return list({p.x, p.y, p.z}); }

// The quotes are part of the result, as the names stand in the script as Python strings. The 8 in
// PML_8 goes with absorbing_cells in feed_model.cpp, which leaves room for eight cells outside the
// air; change them together.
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
import numpy as np
# Debian's openEMS bindings still spell numpy's old scalar aliases.
for _alias, _type in (('float', float), ('int', int), ('complex', complex)):
    if not hasattr(np, _alias):
        setattr(np, _alias, _type)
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
    metal = csx.AddMetal('feed')
    for lo, hi in m['boxes']:
        metal.AddBox(lo, hi, priority=10)
    air = csx.AddMaterial('air', epsilon=1.0)
    for normal, outline, lo, hi, is_air in m['walls']:
        prop = air if is_air else metal
        prop.AddLinPoly([[q[0] for q in outline], [q[1] for q in outline]], 'xy'[normal], lo, hi - lo,
                        priority=20 if is_air else 10)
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
    nf = fdtd.CreateNF2FFBox(start=box[0], stop=box[1], frequency=[m['f0']])
    return fdtd, wg, nf

def main():
    m = MODEL
    sim = os.path.join(HERE, 'fields')
    fdtd, wg, nf = build()
    cells = len(m['mesh']['x']) * len(m['mesh']['y']) * len(m['mesh']['z'])
    say('start', cells, 'cells')
    t0 = time.time()
    fdtd.Run(sim, cleanup=True, verbose=0, numThreads=m['threads'])
    say('far field')
    theta = np.arange(0.0, 180.0 + 0.5 * m['theta_step'], m['theta_step'])
    phi = np.arange(0.0, 360.0 - 0.5 * m['phi_step'], m['phi_step'])
    res = nf.CalcNF2FF(sim, [m['f0']], theta, phi, center=[0, 0, 0])
    out = ['# quelmir full-wave results 1', 'cells %d' % cells, 'seconds %.1f' % (time.time() - t0)]
    f0 = m['f0']
    freqs = f0 * np.linspace(0.95, 1.05, 11)
    wg.CalcPort(sim, freqs)
    s11 = wg.uf_ref / wg.uf_inc
    for f, s in zip(freqs, s11):
        out.append('s11 %.9e %.9e %.9e' % (f, s.real, s.imag))
    out.append('directivity %.9e' % np.atleast_1d(res.Dmax)[0])
    Et, Ep = res.E_theta[0], res.E_phi[0]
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
    say('done')

main()
)PY";

}  // namespace

std::string driver_script(const FullWaveModel& m, const DriverSettings& s)
{
    std::ostringstream os;
    // The end criterion is a ratio of energies, hence the division by 10 and not 20: -40 dB
    // becomes 1e-4. The angle steps are the constants parse_results uses, so both sides have the
    // same grid: with 1 and 5 degrees the script's ranges give 181 thetas and 72 phis.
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
       << "    'boundary': [";
    // The order is that of FullWaveModel::boundary, low before high for x, y, then z, and goes to
    // SetBoundaryCond unchanged.
    for (std::size_t i = 0; i < m.boundary.size(); ++i)
        os << (i ? ", " : "") << boundary_name(m.boundary[i]);
    os << "],\n"
       << "    'mesh': {'x': " << list(m.x) << ",\n"
       << "             'y': " << list(m.y) << ",\n"
       << "             'z': " << list(m.z) << "},\n"
       << "    'boxes': [";
    // Python allows the comma left after the last item, so this loop and those below need no
    // separator logic, and an empty vector still gives [].
    for (const ModelBox& b : m.boxes)
        os << "(" << point(b.lo) << ", " << point(b.hi) << "), ";
    os << "],\n    'walls': [";
    for (const Extrusion& e : m.walls) {
        // build unpacks these five by position. The last one picks air at priority 20 over metal
        // at 10, so the cut wins whichever is added first.
        os << "(" << e.normal << ", [";
        for (const auto& q : e.outline)
            os << "(" << number(q.first) << ", " << number(q.second) << "), ";
        os << "], " << number(e.from) << ", " << number(e.to) << ", " << (e.air ? "True" : "False") << "), ";
    }
    os << "],\n    'bodies': [";
    for (const Revolved& r : m.bodies) {
        os << "[";
        for (const auto& q : r.outline)
            os << "(" << number(q.first) << ", " << number(q.second) << "), ";
        os << "], ";
    }
    const WaveguidePort& p = m.port;
    // The port covers just the modelled quarter, from the axis to half the guide's inside: a 20 by
    // 10 guide gives the corner (10, 5). A round guide gets the square round its quarter circle,
    // and mode_functions makes the field zero outside the radius.
    double half_x = p.circular ? p.radius : p.a / 2, half_y = p.circular ? p.radius : p.b / 2;
    // The cutoff wavenumber is written in 1/mm, which suits the mode functions' coordinates in mm;
    // build multiplies it by 1e3 for the port. steps has to come last, because it ends by calling
    // main, which needs MODEL defined.
    os << "],\n"
       << "    'port': {'circular': " << (p.circular ? "True" : "False") << ", 'a': " << number(p.a)
       << ", 'b': " << number(p.b) << ", 'radius': " << number(p.radius)
       << ", 'kc': " << number(p.cutoff_wavenumber) << ",\n"
       << "             'start': " << point(Vec3{0, 0, p.z_excite})
       << ", 'stop': " << point(Vec3{half_x, half_y, p.z_measure}) << "},\n"
       << "    'far_field_box': (" << point(m.far_field_box.lo) << ", " << point(m.far_field_box.hi) << "),\n"
       << "}\n"
       << steps;
    return os.str();
}
