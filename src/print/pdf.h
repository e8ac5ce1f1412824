// A small PDF writer of our own, for the subset that the template sheets
// and the pattern plot need: stroked and filled paths of lines and
// circular arcs (as Bezier curves), dashes, widths, gray, Helvetica and
// Helvetica-Bold text in WinAnsi, pages, and form objects drawn on several
// pages. The same calls give the same bytes: no dates, no IDs, numbers in
// the classic locale. Content is written in millimetres: every page starts
// by scaling points to the template's millimetre (2.834646 points).
#pragma once

#include "drawing/drawing.h"

#include <iosfwd>
#include <string>
#include <vector>

// The points in the templates' millimetre, as their /mm procedure has it.
inline constexpr double pdf_points_per_mm = 2.834646;

// How every PDF of the program starts: its header and the start of its
// catalog, which the PDFs of earlier versions share.
inline constexpr const char* pdf_file_start = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R";

// Text as a PDF string literal: parentheses and backslash escaped, bytes
// outside printable ASCII as octal escapes (WinAnsi shows the upper half).
std::string pdf_string(const std::string& text);

// One content stream, built up operator by operator; lengths in mm.
class PdfContent {
public:
    void comment(const std::string& text);  // "% text", one line
    void save() { out_ += "q\n"; }
    void restore() { out_ += "Q\n"; }
    void translate(double x, double y);
    void scale(double s);
    void clip_rect(double left, double bottom, double width, double height);
    void width(double mm);
    void dash(const std::vector<double>& mm);
    void stroke_gray(double g);
    void fill_gray(double g);
    void move(double x, double y);
    void line(double x, double y);
    void curve(double x1, double y1, double x2, double y2, double x3, double y3);
    void rect(double left, double bottom, double width, double height);
    void close() { out_ += "h\n"; }
    void stroke() { out_ += "S\n"; }
    void fill() { out_ += "f\n"; }
    // "Helvetica" or "Helvetica-Bold" at `points`, its baseline starting at (x, y).
    void text(const std::string& font, double points, double x, double y, const std::string& s);
    // Draws the document's form object n (from add_form).
    void form(int n);
    // One drawn page of a template or plot, as its PostScript drew it:
    // colours, round ends (a plot's dotted curve is dashes of no length),
    // clips and turned text as recorded.
    void draw(const DrawnPage& page);

    const std::string& bytes() const { return out_; }

private:
    void numbers(std::initializer_list<double> v, const char* op);
    std::string out_;
};

class PdfDocument {
public:
    // A form object whose content is in mm within `bbox` (left, bottom,
    // right, top); returns its number for PdfContent::form.
    int add_form(const PdfContent& content, double left, double bottom, double right, double top);
    // A page of width x height mm.
    void add_page(const PdfContent& content, double width, double height);
    // `comment` (whole lines, "%" first) follows the header's two lines.
    void write(std::ostream& os, const std::string& comment = "") const;

private:
    struct Form {
        std::string content;
        double box[4];
    };
    struct Page {
        std::string content;
        double width, height;
    };
    std::vector<Form> forms_;
    std::vector<Page> pages_;
};
