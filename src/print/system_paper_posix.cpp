/*
 * Takes the first non-empty locale variable and hands it to locale_paper; /etc/papersize is read
 * only when no locale is set or it yields no paper.
 */
#include "print/system_paper.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool set(const char* v) { return v && *v; }

}  // namespace

std::optional<Paper> system_paper()
{
    const char* lc_all = std::getenv("LC_ALL");
    const char* lc_paper = std::getenv("LC_PAPER");
    const char* lang = std::getenv("LANG");
    // A set LC_ALL hides the other two even when locale_paper finds nothing in it.
    const char* locale = set(lc_all) ? lc_all : set(lc_paper) ? lc_paper : set(lang) ? lang : nullptr;
    if (locale)
        if (std::optional<Paper> p = locale_paper(locale))
            return p;
    std::ifstream f("/etc/papersize", std::ios::binary);
    char buf[256];
    if (!f)
        return std::nullopt;
    f.read(buf, sizeof buf);
    return papersize_file_paper(std::string(buf, static_cast<std::size_t>(f.gcount())));
}
