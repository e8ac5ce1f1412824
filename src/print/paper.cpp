/*
 * Turns paper names, locale names and papersize text into one of three papers, and gives each
 * paper's name and size. The parsers return nullopt for what they do not recognise. user_paper
 * gathers the setting and the system's paper, and paper_from chooses between them from its
 * arguments alone.
 */
#include "print/paper.h"

#include "console/paper_settings.h"
#include "print/system_paper.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Territories whose paper is Letter, as the C library's LC_PAPER data has it.
bool letter_territory(const std::string& territory)
{
    for (const char* t : {"US", "CA", "MX", "PR", "PH", "CL", "CO", "VE", "CR", "GT", "PA", "SV", "NI", "DO"})
        if (territory == t)
            return true;
    return false;
}

}  // namespace

std::optional<Paper> named_paper(const std::string& name)
{
    const std::string n = lower(name);
    if (n == "a4")
        return Paper::a4;
    if (n == "letter")
        return Paper::letter;
    if (n == "legal")
        return Paper::legal;
    return std::nullopt;
}

std::optional<Paper> locale_paper(const std::string& locale)
{
    std::size_t at = locale.find('_');
    // "en_" stops at the length test; for "en_U" locale[at + 2] is the string's terminating null,
    // not upper case, so it gives none too.
    if (at == std::string::npos || at + 2 >= locale.size() + 1 || !std::isupper(static_cast<unsigned char>(locale[at + 1]))
        || !std::isupper(static_cast<unsigned char>(locale[at + 2])))
        return std::nullopt;
    return letter_territory(locale.substr(at + 1, 2)) ? Paper::letter : Paper::a4;
}

std::optional<Paper> papersize_file_paper(const std::string& text)
{
    std::size_t a = text.find_first_not_of(" \t\r\n");
    // Each pass drops one comment line and the blanks after it; a comment with no line end leaves
    // a at npos, which ends the loop.
    while (a != std::string::npos && text[a] == '#') {
        a = text.find('\n', a);
        a = a == std::string::npos ? a : text.find_first_not_of(" \t\r\n", a);
    }
    if (a == std::string::npos)
        return std::nullopt;
    std::size_t b = text.find_first_of(" \t\r\n", a);
    return named_paper(text.substr(a, b == std::string::npos ? b : b - a));
}

PaperSetting paper_from(const char* papersize, std::optional<Paper> system)
{
    PaperSetting s;
    // An unknown name returns here with the default A4 and never falls back to the system's paper.
    if (papersize && *papersize) {
        if (std::optional<Paper> p = named_paper(papersize))
            s.paper = *p;
        else
            s.unknown_papersize = papersize;
        return s;
    }
    s.paper = system.value_or(Paper::a4);
    return s;
}

PaperSetting user_paper()
{
    // The local copy keeps the characters behind c_str() alive during the call.
    std::optional<std::string> papersize = paper_settings().papersize;
    return paper_from(papersize ? papersize->c_str() : nullptr, system_paper());
}

std::string unknown_papersize_line(const PaperSetting& s)
{
    return "PAPERSIZE=" + s.unknown_papersize + " is not A4, Letter or Legal: the PDF is A4";
}

const char* paper_name(Paper p) { return p == Paper::letter ? "Letter" : p == Paper::legal ? "Legal" : "A4"; }
double paper_width(Paper p) { return p == Paper::a4 ? 210.0 : 215.9; }
double paper_height(Paper p) { return p == Paper::letter ? 279.4 : p == Paper::legal ? 355.6 : 297.0; }
