// The PDF writer's own rules: numbers and strings as content streams take
// them, a cross-reference table whose offsets land on their objects, and
// the paper read from the user's settings in the order Debian's paper
// tools read them.
#include "print/number_text.h"
#include "print/pdf.h"
#include "print/sheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

TEST(Pdf, NumbersAndStringsAsAContentStreamTakesThem)
{
    struct Case {
        double v;
        const char* text;
    } numbers[] = {{0, "0"}, {-0.0, "0"}, {-0.00001, "0"}, {2.834646, "2.8346"}, {210, "210"}, {-12.5, "-12.5"},
                   {1e9, "1000000000"}, {0.5, "0.5"}, {12.0001, "12.0001"}, {100, "100"}, {-0.25, "-0.25"},
                   {0.05, "0.05"}, {1e12, "1000000000000"}, {-3e15, "-3000000000000000"}, {std::nan(""), "0"}};
    for (const Case& c : numbers)
        EXPECT_EQ(number_text(c.v), c.text) << c.v;
    EXPECT_EQ(pdf_string("a (b) \\c"), "(a \\(b\\) \\\\c)");
    // Bytes outside printable ASCII as octal: WinAnsi shows 0xB0 as a degree sign.
    EXPECT_EQ(pdf_string("90\xB0\n"), "(90\\260\\012)");
}

TEST(Pdf, EachCrossReferenceLandsOnItsObjectAndTheSheetCommentComesFirst)
{
    PdfDocument doc;
    PdfContent form;
    DrawnPage page;
    DrawnText x;
    x.at = Point(10, 10);
    x.text = "x";
    x.font = "Helvetica";
    page.texts.push_back(x);
    form.draw(page);
    int n = doc.add_form(form, 0, 0, 100, 100);
    for (int i = 0; i < 2; ++i) {
        PdfContent c;
        c.comment("Sheet shows x 6 to 204 mm, y 6 to 273.4 mm of page 1");
        c.form(n);
        doc.add_page(c, 210, 297);
    }
    std::ostringstream os;
    doc.write(os);
    std::string pdf = os.str();
    EXPECT_EQ(pdf.rfind(pdf_file_start, 0), 0u);
    std::size_t xref = pdf.rfind("startxref\n");
    ASSERT_NE(xref, std::string::npos);
    std::size_t table = std::stoul(pdf.substr(xref + 10));
    ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
    std::istringstream entries(pdf.substr(table + 5));
    int first = 0, count = 0;
    entries >> first >> count;
    EXPECT_EQ(count, 10);  // entry 0, catalog, page tree, two fonts, the form, two pages and their contents
    std::string offset, generation, kind;
    entries >> offset >> generation >> kind;
    EXPECT_EQ(kind, "f");
    for (int i = 1; i < count; ++i) {
        entries >> offset >> generation >> kind;
        EXPECT_EQ(offset.size(), 10u);
        EXPECT_EQ(pdf.compare(std::stoul(offset), std::to_string(i).size() + 7, std::to_string(i) + " 0 obj\n"), 0)
            << "object " << i;
    }
    std::regex content(R"(stream\n% Sheet shows x 6 to 204 mm, y 6 to 273.4 mm of page 1\nq 2.8346 0 0 2.8346 0 0 cm\n/T1 Do\nQ\nendstream)");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), content), std::sregex_iterator()), 2);
}

TEST(Paper, LetterOnlyWhereTheUsersSettingSaysSo)
{
    struct Case {
        const char *papersize, *lc_all, *lc_paper, *lang;
        std::string etc;
        Paper paper;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "", Paper::a4},
        {"letter", nullptr, nullptr, nullptr, "a4\n", Paper::letter},
        {"Letter", "de_DE.UTF-8", nullptr, nullptr, "", Paper::letter},
        {"a4", "en_US.UTF-8", nullptr, nullptr, "letter\n", Paper::a4},
        {"", nullptr, "en_US.UTF-8", nullptr, "a4\n", Paper::letter},   // PAPERSIZE empty: not set
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", nullptr, "", Paper::a4},  // LC_ALL over LC_PAPER
        {nullptr, nullptr, nullptr, "en_CA.UTF-8", "", Paper::letter},
        {nullptr, nullptr, nullptr, "C.UTF-8", "letter\n", Paper::letter},  // no territory: the file
        {nullptr, nullptr, "POSIX", nullptr, "# paper\nletter\n", Paper::letter},
        {nullptr, nullptr, nullptr, nullptr, "legal\n", Paper::a4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paper_from(c.papersize, c.lc_all, c.lc_paper, c.lang, c.etc), c.paper)
            << (c.papersize ? c.papersize : "-") << " " << (c.lc_all ? c.lc_all : "-") << " "
            << (c.lc_paper ? c.lc_paper : "-") << " " << (c.lang ? c.lang : "-") << " " << c.etc;
    EXPECT_EQ(paper_width(Paper::letter), 215.9);
    EXPECT_EQ(paper_height(Paper::a4), 297);
}
