// The marker that names a companion's template: its encoding, and where
// the recogniser takes it from (only where the program's writers put it).
#include "print/cutter_files.h"
#include "print/file_marks.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileMarks, NamesEncodeToOneWordAndBack)
{
    const struct {
        const char* own;
        const char* marker;
    } cases[] = {
        {"horn-1.PS", "horn%2D1.PS"},
        {"my horn.PS", "my%20horn.PS"},
        {"a%b<c>d&e", "a%25b%3Cc%3Ed%26e"},
        {"h\xc3\xb6rn\t.PS", "h%C3%B6rn%09.PS"},
        {"--> end", "%2D%2D%3E%20end"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(marker_name(c.own), c.marker) << c.own;
        EXPECT_EQ(unmarked_name(c.marker), c.own) << c.marker;
    }
}

TEST(FileMarks, TheMarkerCountsOnlyWhereTheWritersPutIt)
{
    const std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    const struct {
        std::string head;
        const char* marker;
    } cases[] = {
        {pdf + pdf_marker("h.PS") + "1 0 obj\n", "h.PS"},
        {std::string(svg_file_start) + svg_marker("horn-1.PS") + "<svg", "horn%2D1.PS"},
        {dxf_marker("d.PS") + dxf_file_start, "d.PS"},
        // A pattern plot, a file from before the marker, another program's.
        {pdf + "1 0 obj\n", ""},
        {std::string(svg_file_start) + "<svg", ""},
        {"999\nQUELMIR template d.PS\n0\nSECTION\n", ""},
        {"<?xml version=\"1.0\"?>\n<!-- QUELMIR template h.PS -->\n<svg", ""},
        {"%PDF-1.7\n%QUELMIR template h.PS\n", ""},
        {pdf + "%QUELMIR template two words\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(marked_template(c.head), c.marker) << c.head;
}
