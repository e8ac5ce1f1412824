/*
 * Builds PDF files in memory from drawing operators. PdfContent appends operators to one string,
 * either by single calls or by draw, which replays a recorded page. PdfDocument copies those bytes
 * as forms or pages, and write then numbers the objects, wraps each page in the scaling from
 * points to mm and adds the cross-reference table. Forms must be added before the content that
 * draws them can know their numbers.
 */
#include "print/pdf.h"

#include "drawing/arc.h"
#include "print/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

// The octal escape has three digits at all times, so a digit that follows in the text is not read
// as part of it: byte 233 becomes \351.
std::string pdf_string(const std::string& text)
{
    std::string s = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            s += buf;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + ")";
}

// PDF operators are postfix: the operands come first, then the operator that takes them.
void PdfContent::numbers(std::initializer_list<double> v, const char* op)
{
    for (double d : v) {
        out_ += number_text(d);
        out_ += ' ';
    }
    out_ += op;
    out_ += '\n';
}

// A line end inside the text would end the comment, and the rest would be read as operators.
void PdfContent::comment(const std::string& text)
{
    out_ += "% ";
    for (char c : text)
        out_ += (c == '\n' || c == '\r') ? ' ' : c;
    out_ += '\n';
}

void PdfContent::translate(double x, double y) { numbers({1, 0, 0, 1, x, y}, "cm"); }
void PdfContent::scale(double s) { numbers({s, 0, 0, s, 0, 0}, "cm"); }

// W makes the rectangle the clip and n ends the path without painting it. A clip can only shrink,
// so wrap this in save and restore to get the full area back.
void PdfContent::clip_rect(double left, double bottom, double width, double height)
{
    numbers({left, bottom, width, height}, "re W n");
}

void PdfContent::width(double mm) { numbers({mm}, "w"); }

// An empty list writes "[] 0 d", which is a solid line.
void PdfContent::dash(const std::vector<double>& mm)
{
    out_ += '[';
    for (std::size_t i = 0; i < mm.size(); ++i)
        out_ += (i ? " " : "") + number_text(mm[i]);
    out_ += "] 0 d\n";
}

void PdfContent::stroke_gray(double g) { numbers({g}, "G"); }
void PdfContent::fill_gray(double g) { numbers({g}, "g"); }
void PdfContent::move(double x, double y) { numbers({x, y}, "m"); }
void PdfContent::line(double x, double y) { numbers({x, y}, "l"); }
void PdfContent::curve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    numbers({x1, y1, x2, y2, x3, y3}, "c");
}
void PdfContent::rect(double left, double bottom, double width, double height)
{
    numbers({left, bottom, width, height}, "re");
}

// The page is scaled to mm, so the font size has to be in mm too: 8 points become about 2.82. A
// font name other than "Helvetica-Bold" gets F1, plain Helvetica.
void PdfContent::text(const std::string& font, double points, double x, double y, const std::string& s)
{
    out_ += "BT /";
    out_ += font == "Helvetica-Bold" ? "F2 " : "F1 ";
    out_ += number_text(points / pdf_points_per_mm) + " Tf " + number_text(x) + " " + number_text(y) + " Td "
            + pdf_string(s) + " Tj ET\n";
}

void PdfContent::form(int n) { out_ += "/T" + std::to_string(n) + " Do\n"; }

namespace {

// A circular arc as Bezier curves of at most a quarter turn each, which
// stay within 0.03 % of the radius of the circle.
void arc(PdfContent& c, const PathPiece& p, bool& current)
{
    const double a1 = p.a1, a2 = swept_end(p);
    Point start = on_arc(p, a1);
    if (current)
        c.line(start.xc, start.yc);
    else
        c.move(start.xc, start.yc);
    current = true;
    // With no angles there is no curve: the path then holds only the start point, which is already
    // the current point.
    const std::vector<double> angles = split_arc(a1, a2, p.radius, quarter_turns);
    if (angles.empty())
        return;
    // The control points lie along the tangents at the piece's ends.
    const double step = (a2 - a1) / static_cast<double>(angles.size() - 1);
    // The usual handle length for a Bezier arc, 4/3 tan(step / 4) times the radius: a quarter turn
    // of radius 10 gives 5.52. One k serves all the pieces, so they must be equal in angle. A
    // clockwise arc has a negative step and so a negative k, which turns the handles round.
    const double k = 4.0 / 3 * std::tan(step * degree / 4) * p.radius;
    for (std::size_t i = 1; i < angles.size(); ++i) {
        const Point e0 = on_arc(p, angles[i - 1]), e1 = on_arc(p, angles[i]);
        const Point d0 = direction(angles[i - 1]), d1 = direction(angles[i]);
        // The tangent is the radius direction turned by a quarter, (-y, x). From 0 to 90 degrees
        // about the origin with radius 10, c1 is (10, 5.52) and c2 is (5.52, 10).
        Point c1(e0.xc - k * d0.yc, e0.yc + k * d0.xc);
        Point c2(e1.xc + k * d1.yc, e1.yc - k * d1.xc);
        c.curve(c1.xc, c1.yc, c2.xc, c2.yc, e1.xc, e1.yc);
    }
}

}  // namespace

namespace {

bool black(const Colour& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

}  // namespace

// Replays paths in their recorded order, then the texts on top of them. Colour, width and dash are
// written anew for each path that needs them; only the round ends are remembered between paths,
// starting from PDF's default of butt ends.
void PdfContent::draw(const DrawnPage& page)
{
    bool round = false;
    for (const DrawnPath& path : page.paths) {
        if (path.pieces.empty())
            continue;
        // The save comes before the colour and width, so the restore after painting drops them
        // together with the clip.
        if (path.clip) {
            save();
            clip_rect(path.clip->left, path.clip->bottom, path.clip->right - path.clip->left,
                      path.clip->top - path.clip->bottom);
        }
        // A colour where there is one, else the gray.
        const char* op = path.filled ? "rg" : "RG";
        if (!black(path.colour))
            numbers({path.colour.r, path.colour.g, path.colour.b}, op);
        else if (path.filled)
            fill_gray(path.gray);
        else
            stroke_gray(path.gray);
        if (!path.filled) {
            width(path.width);
            dash(path.dash);
            // Inside a clip's save the ends hold only until its restore.
            if (path.round != round || path.clip)
                out_ += path.round ? "1 J 1 j\n" : "0 J 0 j\n";
            if (!path.clip)
                round = path.round;
        }
        // A PDF path must begin with a move, so a line or arc that comes first turns its start
        // into one.
        bool current = false;
        for (const PathPiece& p : path.pieces) {
            if (p.kind == PathPiece::move) {
                move(p.to.xc, p.to.yc);
                current = true;
            } else if (p.kind == PathPiece::line) {
                if (current)
                    line(p.to.xc, p.to.yc);
                else
                    move(p.to.xc, p.to.yc);
                current = true;
            } else {
                arc(*this, p, current);
            }
        }
        if (path.filled)
            fill();
        else
            stroke();
        if (path.clip)
            restore();
    }
    // Glyphs are filled, so text takes the fill colour even where the paths before it were
    // stroked.
    for (const DrawnText& t : page.texts) {
        if (black(t.colour))
            fill_gray(0);
        else
            numbers({t.colour.r, t.colour.g, t.colour.b}, "rg");
        if (t.angle == 0) {
            text(t.font, t.size, t.at.xc, t.at.yc, t.text);
            continue;
        }
        // Turned text needs a full text matrix in place of Td. At 90 degrees it is 0 1 -1 0 x y,
        // and the line runs upwards.
        const Point d = direction(t.angle);
        const double c = d.xc, s = d.yc;
        out_ += "BT /";
        out_ += t.font == "Helvetica-Bold" ? "F2 " : "F1 ";
        out_ += number_text(t.size / pdf_points_per_mm) + " Tf ";
        numbers({c, s, -s, c, t.at.xc, t.at.yc}, "Tm");
        out_ += pdf_string(t.text) + " Tj ET\n";
    }
}

// Keeps a copy of the bytes, so later calls on content do not reach the form. Numbers count from
// 1, matching the /T names that write gives out.
int PdfDocument::add_form(const PdfContent& content, double left, double bottom, double right, double top)
{
    forms_.push_back(Form{content.bytes(), {left, bottom, right, top}});
    return static_cast<int>(forms_.size());
}

void PdfDocument::add_page(const PdfContent& content, double width, double height)
{
    pages_.push_back(Page{content.bytes(), width, height});
}

namespace {

// Objects 3 and 4 are the fonts by their place in write's order of object calls.
constexpr const char* fonts = "<< /F1 3 0 R /F2 4 0 R >>";

}  // namespace

void PdfDocument::write(std::ostream& os, const std::string& comment) const
{
    // Objects: 1 catalog, 2 page tree, 3 and 4 the fonts, then the forms,
    // then each page and its content.
    std::vector<std::size_t> offsets;
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n" + comment;
    // The catalog first, as pdf_file_start has it.
    auto object = [&](const std::string& body) {
        // An object's number is its place in the order of calls, and the references written as
        // text rely on that order. The offset is taken before the "N 0 obj" line, where the
        // cross-reference table must point.
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // Length counts the data alone, without the line end before endstream.
    auto stream = [](const std::string& dict, const std::string& data) {
        return "<< " + dict + "/Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    // Each page takes two objects, itself and its content. With 2 forms the first page is object 7
    // with content 8, and the second is 9 with content 10.
    const int first_form = 5, first_page = first_form + static_cast<int>(forms_.size());
    // A print dialog that honours it opens at actual size, not fitted to
    // the printer's margins: the templates are cut at true size.
    object("<< /Type /Catalog /Pages 2 0 R /ViewerPreferences << /PrintScaling /None >> >>");
    std::string kids;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        kids += (i ? " " : "") + std::to_string(first_page + 2 * i) + " 0 R";
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    std::string xobjects;
    for (std::size_t i = 0; i < forms_.size(); ++i)
        xobjects += "/T" + std::to_string(i + 1) + " " + std::to_string(first_form + i) + " 0 R ";
    // Every page shares these resources and so can draw any form. The forms themselves get only
    // the fonts, so a form cannot draw another one.
    std::string resources = std::string("/Resources << /Font ") + fonts
                            + (xobjects.empty() ? "" : " /XObject << " + xobjects + ">>") + " >> ";
    for (const Form& f : forms_)
        object(stream("/Type /XObject /Subtype /Form /BBox [" + number_text(f.box[0]) + " " + number_text(f.box[1])
                          + " " + number_text(f.box[2]) + " " + number_text(f.box[3]) + "] /Resources << /Font "
                          + fonts + " >> ",
                      f.content));
    const double points_per_mm = 72 / 25.4;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const Page& p = pages_[i];
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number_text(p.width * points_per_mm) + " "
               + number_text(p.height * points_per_mm) + "] " + resources + "/Contents "
               + std::to_string(first_page + 2 * i + 1) + " 0 R >>");
        // Points to the templates' millimetre first, so that all that the
        // page draws is in mm.
        std::string data = p.content.substr(0, p.content.find('\n') + 1);
        // A first line that is a comment stays ahead of the scaling. Otherwise data is emptied,
        // and the substr below then takes the content from its start.
        bool leading_comment = !p.content.empty() && p.content[0] == '%';
        if (!leading_comment)
            data.clear();
        data += "q " + number_text(pdf_points_per_mm) + " 0 0 " + number_text(pdf_points_per_mm) + " 0 0 cm\n"
                + p.content.substr(data.size()) + "Q";
        object(stream("", data));
    }
    // Readers find objects by byte offset, so nothing may be inserted into out before this point
    // once offsets are taken. Each entry must be exactly 20 bytes, which is why there is a space
    // before its line end; entry 0 is the head of the free list.
    std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
        out += buf;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref) + "\n%%EOF\n";
    // The offsets count these exact bytes, so the stream must not translate line ends.
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
}
