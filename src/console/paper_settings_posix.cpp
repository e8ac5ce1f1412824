/*
 * Reads the paper settings from the environment and /etc/papersize afresh on each call.
 */
#include "console/paper_settings.h"

#include <cstdlib>
#include <fstream>

namespace {

bool set(const char* v) { return v && *v; }

}  // namespace

PaperSettings paper_settings()
{
    PaperSettings s;
    if (const char* papersize = std::getenv("PAPERSIZE"))
        s.papersize = papersize;
    const char* lc_all = std::getenv("LC_ALL");
    const char* lc_paper = std::getenv("LC_PAPER");
    const char* lang = std::getenv("LANG");
    // An empty variable is passed over: LC_ALL="" with LC_PAPER="en_US" gives "en_US".
    const char* locale = set(lc_all) ? lc_all : set(lc_paper) ? lc_paper : set(lang) ? lang : nullptr;
    if (locale)
        s.locale = locale;
    std::ifstream f("/etc/papersize", std::ios::binary);
    if (f) {
        char buf[256];
        f.read(buf, sizeof buf);
        // Takes only the bytes read, at most 256, since buf has no terminator.
        s.papersize_file = std::string(buf, static_cast<std::size_t>(f.gcount()));
    }
    return s;
}
