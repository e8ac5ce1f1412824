// The launcher tables built into the program at build time
// (cmake/embed_files.cmake), share/launchers/NAME.txt, each under its file
// name without the extension.
#pragma once

#include <vector>

struct LauncherFile {
    const char* name;
    const char* text;
};

std::vector<LauncherFile> shipped_launcher_files();
