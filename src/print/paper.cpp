#include "print/paper.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool set(const char* v) { return v && *v; }

// Territories whose paper is Letter, as the C library's LC_PAPER data has it.
bool letter_territory(const std::string& locale)
{
    std::size_t at = locale.find('_');
    if (at == std::string::npos)
        return false;
    std::string territory = locale.substr(at + 1, 2);
    for (const char* t : {"US", "CA", "MX", "PR", "PH", "CL", "CO", "VE", "CR", "GT", "PA", "SV", "NI", "DO"})
        if (territory == t)
            return true;
    return false;
}

bool has_territory(const std::string& locale)
{
    std::size_t at = locale.find('_');
    return at != std::string::npos && at + 2 < locale.size() + 1 && std::isupper(static_cast<unsigned char>(locale[at + 1]))
        && std::isupper(static_cast<unsigned char>(locale[at + 2]));
}

}  // namespace

Paper paper_from(const char* papersize, const char* lc_all, const char* lc_paper, const char* lang,
                 const std::string& etc_papersize)
{
    if (set(papersize))
        return lower(papersize) == "letter" ? Paper::letter : Paper::a4;
    const char* locale = set(lc_all) ? lc_all : set(lc_paper) ? lc_paper : set(lang) ? lang : nullptr;
    if (locale && has_territory(locale))
        return letter_territory(locale) ? Paper::letter : Paper::a4;
    std::size_t a = etc_papersize.find_first_not_of(" \t\r\n");
    while (a != std::string::npos && etc_papersize[a] == '#') {
        a = etc_papersize.find('\n', a);
        a = a == std::string::npos ? a : etc_papersize.find_first_not_of(" \t\r\n", a);
    }
    if (a == std::string::npos)
        return Paper::a4;
    std::size_t b = etc_papersize.find_first_of(" \t\r\n", a);
    return lower(etc_papersize.substr(a, b == std::string::npos ? b : b - a)) == "letter" ? Paper::letter
                                                                                          : Paper::a4;
}

Paper user_paper()
{
    std::string etc;
    std::ifstream f("/etc/papersize", std::ios::binary);
    char buf[256];
    if (f) {
        f.read(buf, sizeof buf);
        etc.assign(buf, static_cast<std::size_t>(f.gcount()));
    }
    return paper_from(std::getenv("PAPERSIZE"), std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG"),
                      etc);
}

double paper_width(Paper p) { return p == Paper::letter ? 215.9 : 210.0; }
double paper_height(Paper p) { return p == Paper::letter ? 279.4 : 297.0; }
