// The program's command line. Without arguments the interactive program
// runs, and so it does with --svg and --dxf, which make every template
// also write its files for cutting machines; --help (-h) and --version write to standard output and return 0;
// `pattern ...` runs the feed-pattern command; anything else writes the
// usage to the error stream and returns 2. Returns the exit status.
#pragma once

#include "console/host.h"

#include <iosfwd>

int run_command_line(int argc, const char* const argv[]);

// The program's name and version, "quelmir 3.0": the project's version,
// set once in CMakeLists.txt.
const char* version_line();

// The usage that --help writes: how to pipe answers in and where the
// manual is, as the given system has them.
void write_usage(std::ostream& os, Host host);
