// How the program tells its own files from others: how each kind it
// writes beside a template or from one starts, and the marker line that
// names the template a companion belongs to. The marker holds the
// template's file name as the platform stores it (no folder), every byte
// outside printable ASCII and each of % - < > & written as %XX, so that
// the name is one word that can end no comment of the PDF, SVG or DXF.
#pragma once

#include <string>

// "horn-1.PS" gives "horn%2D1.PS"; unmarked_name gives it back.
std::string marker_name(const std::string& own_name);
std::string unmarked_name(const std::string& marker);

// The marker lines, each with its line end: a PDF comment after the
// header's two lines, an SVG comment after its first comment line, and a
// DXF 999 group that opens the file.
std::string pdf_marker(const std::string& own_name);
std::string svg_marker(const std::string& own_name);
std::string dxf_marker(const std::string& own_name);

// The files the program writes beside a template or from it, told apart
// by their first bytes: the sheets that print a large template (an
// earlier version's), a PDF, an SVG or DXF drawing, and the pattern
// command's own plot.
enum class Companion { none, tiles, pdf, svg, dxf, plot };
Companion companion_kind(const std::string& head);

// The marker a companion of this program carries, as written (encoded);
// "" for a file without one (a plot, a file from before the marker, or
// from another program).
std::string marked_template(const std::string& head);
