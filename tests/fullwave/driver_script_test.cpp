// The driver run by Python on a stand-in for openEMS's bindings: every
// call the driver makes is taken, and the near-to-far-field step answers
// with a field of 1 at whatever angles it is asked for. The results the
// driver writes must then read back whole: the far field over the whole
// sphere at the grid the program reads (a grid that stops short of 180
// degrees, or misses a phi, is no result).
#include "fullwave/driver_script.h"
#include "fullwave/feed_model.h"
#include "fullwave/fullwave_results.h"
#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Anything the driver asks of the bindings; the far field and the port
// give arrays of the size asked.
const char* const stand_in = R"PY(
import numpy as np

class Anything:
    def __init__(self, *a, **k): pass
    def __call__(self, *a, **k): return Anything()
    def __getattr__(self, name): return Anything()

class FarField:
    def __init__(self, theta, phi):
        self.E_theta = [np.ones((len(theta), len(phi)), dtype=complex)]
        self.E_phi = [np.ones((len(theta), len(phi)), dtype=complex)]
        self.Dmax = [1.0]

class Box(Anything):
    def CalcNF2FF(self, sim, freqs, theta, phi, **k): return FarField(theta, phi)

class Port(Anything):
    def CalcPort(self, sim, freqs):
        self.uf_ref = 0.1 * np.ones(len(freqs))
        self.uf_inc = np.ones(len(freqs))

class openEMS(Anything):
    def AddWaveGuidePort(self, *a, **k): return Port()
    def CreateNF2FFBox(self, *a, **k): return Box()
)PY";

TEST(DriverScript, ItsResultsCoverTheWholeSphereAtTheGridTheProgramReads)
{
    TempFolder folder("driver_script");
    if (run_redirected("/usr/bin/python3 -c 'import numpy'", folder.path + "/.out", folder.path + "/.err").status != 0)
        GTEST_SKIP() << "no Python with numpy here";
    std::ofstream(folder.path + "/openEMS.py") << stand_in;
    std::ofstream(folder.path + "/CSXCAD.py") << "from openEMS import Anything as ContinuousStructure, Anything\n"
                                                 "CSPrimitives = Anything()\n";
    FeedGeometry horn;
    horn.wavelength = 299.792456 / 10.368;
    horn.H_wg = 22.86;
    horn.E_wg = 10.16;
    horn.H_aperture = 60;
    horn.E_aperture = 45;
    horn.axial_length = 50;
    std::ofstream(folder.path + "/driver.py") << driver_script(build_model(horn, MeshDensity::quick), DriverSettings{});
    ProgramRun run = run_redirected("cd " + shell_quoted(folder.path) + " && PYTHONPATH=. /usr/bin/python3 driver.py",
                                    folder.path + "/.out", folder.path + "/.err");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    FullWaveResult r;
    Status unread = parse_results(read_file(folder.path + "/results.txt"), r);
    ASSERT_FALSE(unread) << unread->reason;
    EXPECT_EQ(r.thetas, 181);
    EXPECT_EQ(r.phis, 72);
    EXPECT_EQ(r.s11.size(), 11u);
}

}  // namespace
