// The sheets of A4 or Letter that a template's pages are printed on:
// the printable area the two papers share, and the grid of overlapping
// windows that covers a page too large for one sheet. Lengths in the
// template page's millimetres, x to the right and y up.
#pragma once

#include "drawing/drawing.h"

#include <vector>

// What A4 and Letter share, 210 x 279.4 mm, less 6 mm on every side that
// printers cannot print.
inline constexpr double printable_left = 6.0;
inline constexpr double printable_right = 204.0;
inline constexpr double printable_bottom = 6.0;
inline constexpr double printable_top = 273.4;

// Inside the printable area of one sheet, where it stands.
bool fits_sheet(const Extent& e);

// One printed sheet: the rectangle of a template page that it shows. A
// page that fits the printable area is one whole sheet at true size; a
// larger one is cut into a grid of windows above a strip of labels.
struct Sheet {
    int page = 1;  // from 1
    int row = 1, rows = 1;        // row 1 at the top
    int column = 1, columns = 1;  // column 1 at the left
    double left = 0, bottom = 0;  // the rectangle's lower left corner, page mm
    bool whole = false;           // the whole printable area, no strip
    int number = 0;               // among the printed sheets, from 1; 0: carries no ink, not printed
};

// The sheets' drawing window, and the strip below it that holds each
// sheet's labels and scale bars; neighbouring windows overlap.
inline constexpr double sheet_window_width = printable_right - printable_left;
inline constexpr double sheet_label_strip = 26.0;
inline constexpr double sheet_window_bottom = printable_bottom + sheet_label_strip;
inline constexpr double sheet_window_height = printable_top - sheet_window_bottom;
inline constexpr double sheet_overlap = 10.0;

// The rectangle of its page that a sheet shows, and where it stands on the sheet.
struct SheetWindow {
    double left, bottom, width, height;  // page mm
    double sheet_left, sheet_bottom;     // sheet mm
};
SheetWindow window_of(const Sheet& s);

// More printed sheets than this are not written: the template is
// printed whole.
inline constexpr double most_sheets = 5000;
// A grid of more sheets than this is not laid out at all, since finding
// which of its sheets print takes time with every sheet: about 1 s for
// the 47000 of a 45 m cone's sector, of which 1000 print.
inline constexpr double most_grid_sheets = 50000;

// The sheets that cover every page's extent, page by page: one whole sheet
// for a page that fits the printable area in size (where it stands, or
// moved onto the sheet), else a grid row by row from the top, each row
// from the left. Empty when the grid would have more than
// most_grid_sheets or an extent is not finite. Every sheet is numbered as printed. A page marked
// in `gridded` is cut into a grid even when it fits: its drawing leaves
// no room on one sheet for the scale bars and the words.
std::vector<Sheet> plan_sheets(const std::vector<Extent>& pages, const std::vector<bool>& gridded = {});
