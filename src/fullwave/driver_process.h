// The Python that drives openEMS, found through the system's calls
// (console/system.h): the engine is optional, and the program says what
// to install when it is missing.
#pragma once

#include <string>

// False where the program cannot drive openEMS (the Windows build).
bool full_wave_runs_here();

// The Python that imports openEMS, CSXCAD and h5py: $QUELMIR_PYTHON when
// set, else Debian's /usr/bin/python3 (where python3-openems installs),
// else python3 on the PATH; empty when none does.
std::string openems_python();
