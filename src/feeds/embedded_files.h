// Text files built into the program at build time (cmake/embed_files.cmake):
// each under its file name without the extension.
#pragma once

#include <vector>

struct EmbeddedFile {
    const char* name;
    const char* text;
};

// The choke-ring feeds' tables, share/feeds/choke/NAME.txt.
std::vector<EmbeddedFile> shipped_choke_tables();
// The scalar feeds' tables, share/feeds/scalar/NAME.txt.
std::vector<EmbeddedFile> shipped_scalar_tables();

// The choke-ring and scalar feeds' reflections at their guides,
// share/feeds/reflection/NAME.txt.
std::vector<EmbeddedFile> shipped_feed_reflections();

// The horns' full-wave tables, share/feeds/horn/NAME.txt.
std::vector<EmbeddedFile> shipped_horn_tables_text();
