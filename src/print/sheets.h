// The PDF that prints a template on A4 or Letter at true size: a page
// that fits is one sheet as it stands, with two scale bars and the words
// (print at 100 %, the user's description, the page's notes) where its
// drawing leaves room for them; a larger page, or one that leaves no such
// room, gets an assembly map first and then only the sheets of its grid
// that carry some of its ink, each with joining marks that work on opaque
// paper, its labels, the words and two scale bars. Everything stays
// inside the area that A4 and Letter share; the PDF page is the user's
// paper. Lengths in mm.
#pragma once

#include "drawing/drawing.h"
#include "print/paper.h"
#include "print/sheet_layout.h"

#include <iosfwd>
#include <string>
#include <vector>

// True when some of the page's ink falls inside the rectangle (page mm).
bool inks(const DrawnPage& page, double left, double bottom, double right, double top);

// Numbers from 1, in order, the sheets that show some ink once the grid is
// joined (ink under a neighbour laid on top does not count) and gives the
// others 0 (a whole sheet always prints); returns how many are printed.
int number_inked(std::vector<Sheet>& sheets, const Drawing& drawing);

// Every printed sheet of a grid joins another printed sheet: where some
// stand apart from the rest, the blank sheets on the shortest way between
// them are printed too. Renumbers the printed sheets from 1; returns how
// many there are.
int join_sheets_apart(std::vector<Sheet>& sheets);

// The sheets that print a template: plan_sheets, with a page that fits
// but leaves no room for its words cut into a grid, then number_inked and
// join_sheets_apart. Empty when plan_sheets is, and when more than
// most_sheets of them would print.
std::vector<Sheet> printed_sheets(const Drawing& drawing, const std::vector<Extent>& extents);

// The PDF of a template: `extents` are its pages' ink, `sheets` as
// printed_sheets (or plan_sheets and number_inked) left them; `template_name`
// (the template's file name as stored, without its folder) goes into its
// marker comment.
void write_sheets_pdf(std::ostream& os, const Drawing& drawing, const std::vector<Extent>& extents,
                      const std::vector<Sheet>& sheets, Paper paper, const std::string& template_name = "");

// One page of a drawing (a plot) as a one-page PDF at true size where it
// stands on the paper.
void write_page_pdf(std::ostream& os, const DrawnPage& page, Paper paper);

// The stroke width that the drawing cuts with: the joining marks' cut
// lines are drawn with it.
double cut_width(const Drawing& drawing);
