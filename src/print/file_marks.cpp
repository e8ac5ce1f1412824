/*
 * Writes and reads back the marker line that ties a companion file to its template, and sorts
 * files by how they start. The three marker builders share one phrase and pass the name through
 * marker_name, so that it stays a single word. marked_template looks for the same phrase behind
 * each format's opening and returns the name still encoded; unmarked_name turns it back into
 * bytes. companion_kind works apart from the markers and goes by the opening bytes alone.
 */
#include "print/file_marks.h"

#include "print/cutter_files.h"
#include "print/pdf.h"

#include <cstring>
#include <sstream>

namespace {

constexpr const char* marker_words = "QUELMIR template ";
constexpr const char* pdf_header = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

bool starts_with(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The rest of the line at `at`, when it runs to a line end before `end`
// of it: the encoded name.
std::string word_at(const std::string& head, std::size_t at, const std::string& line_end)
{
    std::size_t stop = head.find('\n', at);
    // Without a line end in the head the name may be cut short, so it counts as no marker. The
    // second test keeps the size subtraction below from wrapping when the line is shorter than its
    // ending.
    if (stop == std::string::npos || stop < at + line_end.size())
        return "";
    std::string rest = head.substr(at, stop - at);
    if (rest.compare(rest.size() - line_end.size(), line_end.size(), line_end) != 0)
        return "";
    rest.resize(rest.size() - line_end.size());
    return rest.find_first_of(" \t\r") == std::string::npos ? rest : "";
}

}  // namespace

std::string marker_name(const std::string& own_name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : own_name) {
        // Encoding the hyphen keeps "--" out of the SVG comment, and encoding % itself makes the
        // decoding unambiguous. Control bytes and the space go too, so a line end in a name cannot
        // split the marker. Byte 0xE9 becomes "%E9".
        if (c < 0x21 || c > 0x7E || std::strchr("%-<>&", c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string unmarked_name(const std::string& marker)
{
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        // A % without two uppercase hex digits after it is copied as it stands, so "50%" and "%2d"
        // come back unchanged.
        if (marker[i] == '%' && i + 2 < marker.size() && digit(marker[i + 1]) >= 0 && digit(marker[i + 2]) >= 0) {
            out += static_cast<char>(digit(marker[i + 1]) * 16 + digit(marker[i + 2]));
            i += 2;
        } else {
            out += marker[i];
        }
    }
    return out;
}

std::string pdf_marker(const std::string& own_name) { return "%" + std::string(marker_words) + marker_name(own_name) + "\n"; }

std::string svg_marker(const std::string& own_name)
{
    return "<!-- " + std::string(marker_words) + marker_name(own_name) + " -->\n";
}

std::string dxf_marker(const std::string& own_name) { return "999\n" + std::string(marker_words) + marker_name(own_name) + "\n"; }

Companion companion_kind(const std::string& text)
{
    std::string head = text.substr(0, 2048);
    if (starts_with(head, "%PDF-"))
        return Companion::pdf;
    if (starts_with(head, "%!PS-Adobe-")) {
        if (head.find("\n%%Creator: quelmir pattern") != std::string::npos)
            return Companion::plot;
        if (head.find("\n% The template cut into sheets") != std::string::npos)
            return Companion::tiles;
        return Companion::none;
    }
    std::size_t first = head.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return Companion::none;
    // Needs the root tag within the first 2048 bytes; other XML or HTML falls through and fails
    // the DXF test below.
    if (head[first] == '<' && head.find("<svg") != std::string::npos)
        return Companion::svg;
    // An ASCII DXF opens with group code 0 and SECTION, one to a line, or
    // with a comment (group code 999) before them.
    std::istringstream lines(head);
    std::string code, name;
    std::getline(lines, code);
    std::getline(lines, name);
    // Group codes may be padded and lines may end in CR LF, so "  0\r" has to compare equal to
    // "0".
    auto trimmed = [](std::string s) {
        std::size_t a = s.find_first_not_of(" \t\r");
        std::size_t b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    if ((trimmed(code) == "0" && trimmed(name) == "SECTION")
        || (trimmed(code) == "999" && head.find("SECTION") != std::string::npos))
        return Companion::dxf;
    return Companion::none;
}

std::string marked_template(const std::string& head)
{
    // Only where the program's own writers put it, after the opening they
    // write: a marker-like line in another program's file does not count.
    const std::string pdf = pdf_header + std::string("%") + marker_words;
    if (starts_with(head, pdf))
        return word_at(head, pdf.size(), "");
    const std::string svg = svg_file_start + std::string("<!-- ") + marker_words;
    if (starts_with(head, svg))
        return word_at(head, svg.size(), " -->");
    const std::string dxf = std::string("999\n") + marker_words;
    // The DXF marker comes before the fixed opening, unlike in the PDF and SVG, so the opening is
    // searched for after it. The head passed in must reach that far, or the file counts as
    // unmarked.
    if (starts_with(head, dxf) && head.find(dxf_file_start, dxf.size()) != std::string::npos)
        return word_at(head, dxf.size(), "");
    return "";
}
