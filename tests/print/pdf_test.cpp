// The PDF writer's own rules: numbers and strings as content streams take
// them, a cross-reference table whose offsets land on their objects, and
// the paper read from the user's settings in the order Debian's paper
// tools read them.
#include "print/number_text.h"
#include "print/pdf.h"
#include "print/sheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

TEST(Pdf, NumbersAndStringsAsAContentStreamTakesThem)
{
    // The cases fix the rules of the format: four decimals with trailing zeros dropped, no
    // exponent even at -3e15 since PDF has none, no minus sign on a value that rounds to zero such
    // as -0.00001, and 0 for NaN.
    struct Case {
        double v;
        const char* text;
    } numbers[] = {{0, "0"}, {-0.0, "0"}, {-0.00001, "0"}, {2.834646, "2.8346"}, {210, "210"}, {-12.5, "-12.5"},
                   {1e9, "1000000000"}, {0.5, "0.5"}, {12.0001, "12.0001"}, {100, "100"}, {-0.25, "-0.25"},
                   {0.05, "0.05"}, {1e12, "1000000000000"}, {-3e15, "-3000000000000000"}, {std::nan(""), "0"}};
    for (const Case& c : numbers)
        EXPECT_EQ(number_text(c.v), c.text) << c.v;
    // The input holds one backslash and the result two; each parenthesis gains one as well, so
    // none can end the string early.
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
    // Both pages draw the one form through its number n, so its content is stored once and the
    // object count below stays at 10.
    for (int i = 0; i < 2; ++i) {
        PdfContent c;
        c.comment("Sheet shows x 6 to 204 mm, y 6 to 273.4 mm of page 1");
        c.form(n);
        doc.add_page(c, 210, 297);
    }
    std::ostringstream os;
    doc.write(os);
    std::string pdf = os.str();
    // A search limited to position 0 makes this a test of how the file starts.
    EXPECT_EQ(pdf.rfind(pdf_file_start, 0), 0u);
    std::size_t xref = pdf.rfind("startxref\n");
    ASSERT_NE(xref, std::string::npos);
    // Skips the 10 characters of "startxref" and its newline; the number there is the table's byte
    // offset in the whole file.
    std::size_t table = std::stoul(pdf.substr(xref + 10));
    ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
    std::istringstream entries(pdf.substr(table + 5));
    int first = 0, count = 0;
    entries >> first >> count;
    EXPECT_EQ(count, 10);  // entry 0, catalog, page tree, two fonts, the form, two pages and their contents
    std::string offset, generation, kind;
    // Entry 0 is the head of the free list and has no object to land on, so the loop starts at 1.
    entries >> offset >> generation >> kind;
    EXPECT_EQ(kind, "f");
    for (int i = 1; i < count; ++i) {
        entries >> offset >> generation >> kind;
        EXPECT_EQ(offset.size(), 10u);
        // The length compared is the object number's digits plus the 7 characters of " 0 obj" and
        // its newline: 8 for object 9.
        EXPECT_EQ(pdf.compare(std::stoul(offset), std::to_string(i).size() + 7, std::to_string(i) + " 0 obj\n"), 0)
            << "object " << i;
    }
    // 2.8346 is 72 / 25.4 to four decimals, the scale from millimetres to points.
    std::regex content(R"(stream\n% Sheet shows x 6 to 204 mm, y 6 to 273.4 mm of page 1\nq 2.8346 0 0 2.8346 0 0 cm\n/T1 Do\nQ\nendstream)");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), content), std::sregex_iterator()), 2);
}

TEST(Paper, LetterOnlyWhereTheUsersSettingSaysSo)
{
    // A null papersize stands for an unset variable. A known name wins over the system's paper in
    // either case of letters; an unknown one gives A4 even where the system says Letter.
    struct Case {
        const char* papersize;
        std::optional<Paper> system;
        Paper paper;
        const char* unknown;
    } cases[] = {
        {nullptr, std::nullopt, Paper::a4, ""},
        {"letter", Paper::a4, Paper::letter, ""},
        {"Letter", std::nullopt, Paper::letter, ""},
        {"a4", Paper::letter, Paper::a4, ""},
        {"", Paper::letter, Paper::letter, ""},  // PAPERSIZE empty: not set
        {"LEGAL", Paper::a4, Paper::legal, ""},
        {"a3", Paper::letter, Paper::a4, "a3"},  // named, but no paper of ours: A4, and said
        {"junk", std::nullopt, Paper::a4, "junk"},
    };
    for (const Case& c : cases) {
        PaperSetting s = paper_from(c.papersize, c.system);
        EXPECT_EQ(s.paper, c.paper) << (c.papersize ? c.papersize : "-");
        EXPECT_EQ(s.unknown_papersize, c.unknown) << (c.papersize ? c.papersize : "-");
    }
    EXPECT_EQ(unknown_papersize_line(paper_from("junk", std::nullopt)),
              "PAPERSIZE=junk is not A4, Letter or Legal: the PDF is A4");
    // Millimetres: Letter is 8.5 x 25.4 = 215.9 wide, Legal 14 x 25.4 = 355.6 high.
    EXPECT_EQ(paper_width(Paper::letter), 215.9);
    EXPECT_EQ(paper_height(Paper::a4), 297);
    EXPECT_EQ(paper_height(Paper::legal), 355.6);
}

TEST(Paper, TheSystemsSettingsLocaleThenPapersizeFile)
{
    // The territory decides: US and CA give Letter, DE gives A4. A locale without one gives no
    // value, which differs from choosing A4.
    struct Case {
        const char* locale;
        std::optional<Paper> paper;
    } locales[] = {
        {"en_US.UTF-8", Paper::letter}, {"en_CA", Paper::letter}, {"de_DE.UTF-8", Paper::a4},
        {"C.UTF-8", std::nullopt},      {"POSIX", std::nullopt},  {"en_", std::nullopt},
    };
    for (const Case& c : locales)
        EXPECT_EQ(locale_paper(c.locale), c.paper) << c.locale;
    // Comment lines and surrounding blanks are passed over. An unknown name gives no value here,
    // whereas a3 in PAPERSIZE gives A4 and is reported.
    struct File {
        const char* text;
        std::optional<Paper> paper;
    } files[] = {
        {"", std::nullopt},       {"a4\n", Paper::a4},  {"# paper\nletter\n", Paper::letter},
        {"  legal \n", Paper::legal}, {"a3\n", std::nullopt},
    };
    for (const File& f : files)
        EXPECT_EQ(papersize_file_paper(f.text), f.paper) << f.text;
}
