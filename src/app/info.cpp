// The two information screens (menu keys I and P). Each text goes to the
// console and, on request, to a plain text file holding exactly the same
// text; the calibration square the printing notes speak of is installed
// as share/quelmir/square.ps.
#include "app/info.h"

#include "antenna/antenna.h"
#include "console/console.h"
#include "console/output_file.h"

#include <ostream>

// Streams a fixed block and reads no field of the record, so any Antenna will do. run_program
// shows it at the start, and info repeats it on the screen and at the head of the saved file, so
// an edit here changes all three. The version in it is typed text, separate from the
// QUELMIR_VERSION that version_line returns.
void Antenna::banner(std::ostream& os) const
{
    os << "\n\n\n\n"
       << "             ****************** \n"
       << "             *                * \n"
       << "             *    QUELMIR     * \n"
       << "             *  version 3b3   * \n"
       << "             *BETA3 TEST 11/98* \n"
       << "             ****************** \n"
       << "\n"
       << "      Version 3 adds conical horn calculations,\n"
       << "                W2IMU dual-mode feedhorn calculations,\n"
       << "                and makes some improvements for offset dishes\n"
       << "      Version 2.1 with option for the metric-impaired\n"
       << "      -> fixes roundoff error problem with Version 2.0.\n\n"
       << "\n\n";
}

// Holds the whole summary as one run of adjacent string literals, which the compiler joins into a
// single string. Blank source lines between them add nothing to the output; only the \n sequences
// break lines. A new paragraph therefore needs its own \n\n, and a semicolon after a literal would
// cut the text off there.
void Antenna::info_listing(std::ostream& os) const
{
    // The keys in this text are typed by hand and not drawn from option_for, so a key that is
    // moved or added in the menu must be changed here as well.
    os << "QUELMIR does the calculations needed to build several kinds of \n"
          "microwave antennas: horns, parabolic dishes and metal-plate \n"
          "lenses. It also does the calculations for setting up an antenna \n"
          "range for gain measurements.\n\n"

          "VERSION 3:\n\n"
          "Offset dishes are now taken to be a section of a full parabola \n"
          "whose lower edge lies at the centre of the full parabola. The \n"
          "earlier calculations, which let the bottom edge lie off the \n"
          "centre, gave an error in the tilt angle and a small error in the \n"
          "focal point. Odd dishes may not fit this assumption.\n\n"

          "All dimensions are in millimeters, since one mm. is about the \n"
          "accuracy required for antennas to work well at 10 GHz.\n"
          "There is also an option for dimensions in inches, for the \n"
          "metric-impaired.\n\n"

          "MENU CHOICES:\n\n"

          "  H\n\n"
          "Designs an optimum horn antenna for \n"
          "a specified gain (between 10 and 25 dB) for any frequency - use \n"
          "entry H. It then creates a PostScript template file for printing \n"
          "a paper template. The template is attached to copper or brass \n"
          "sheet, cut out and folded on the template lines; the horn is \n"
          "soldered together and soldered to a waveguide. See entry P for \n"
          "printing.\n\n"

          "  E\n\n"
          "Calculates the gain and other parameters of an existing horn. It \n"
          "can also create a template, to duplicate a horn known to have \n"
          "good dimensions.\n\n"

          "  D\n\n"
          "Dish calculations. The most important dimension is the focal \n"
          "length, found from the depth of the dish measured at the centre \n"
          "from a straightedge across the rim. The program gives the focal \n"
          "length and f/D for choosing the feed. For smaller dishes it \n"
          "writes a PostScript template used to check the accuracy of the \n"
          "dish's parabolic curve. A template for a slightly larger or \n"
          "smaller f/D may fit better when a flat area or a large hole at \n"
          "the centre misleads the depth measurement.\n\n"

          "  L\n\n"
          "Metal-plate lens design. The lens is normally fed by a horn, \n"
          "which entry H can design; a few trials may be needed. The optimum \n"
          "horns of entry H do not usually have the matched E- and H-plane \n"
          "phase centres that a lens needs, and adjusting the horn \n"
          "dimensions can improve the match. No template is made, since the \n"
          "lens curves are simple circles, drawn more accurately with a \n"
          "compass.\n\n"

          "  R\n\n"
          "Range design: the minimum length and the measurement height for \n"
          "a given largest aperture, and the source antenna height that \n"
          "puts the peak of the RF field at the measurement height.\n\n"

          "  M  (was C in previous versions)\n\n"
          "Converts noise-figure-meter readings into antenna gain.\n\n"

          "  P\n\n"
          "A short explanation of printing PostScript files.\n\n"

          "  I\n\n"
          "This summary.\n\n"

          "  U\n\n"
          "Selects whether dimensions are entered and shown in \n"
          "millimeters or inches.  QUELMIR defaults to millimeters.\n\n"

          "  O\n\n"
          "Oval offset-fed reflectors. A curve-fitting algorithm finds the \n"
          "focal point and the tilt angle for aiming the dish. The inputs \n"
          "are the large and small axes of the oval, and the depth and the \n"
          "location of the deepest point, measured along a straightedge \n"
          "across the rim on the large axis. A rectangular feedhorn can be \n"
          "designed with entry F.\n\n"

          "  F\n\n"
          "Designs a rectangular feedhorn for a dish of given f/D from a \n"
          "straight-line approximation to the G3RPE curves. The \n"
          "approximation is accurate to about 2% for f/D < 0.8, and about\n"
          "6% for larger f/D. It will then create a PostScript\n"
          "template as for entry H. The E- and H-plane phase centres are \n"
          "not necessarily equal: the axial length may need adjusting until \n"
          "they match to within 0.1 wavelengths without errors from the \n"
          "phase centre routines. The design assumes symmetrical \n"
          "illumination in both planes; for asymmetrical illumination, run \n"
          "the option once for each illumination angle (or equivalent f/D) \n"
          "and use the fitting dimensions in each plane. The E-plane must \n"
          "match the polarisation: E-plane horizontal for horizontal \n"
          "polarisation.\n\n"

          "  N\n\n"
          "Receiver noise figure from the noise received from cold sky and \n"
          "from warm ground.\n\n"

          "  C\n\n"
          "Conical horn design and gain. Simple conical horns are not \n"
          "recommended as dish feeds, because their E- and H-plane phase \n"
          "centres differ; scalar horns have corrugated walls to avoid this.\n\n"
          "The W2IMU dual-mode horn has a flared section that generates a \n"
          "second mode; the flare angle sets the relative amplitudes of the \n"
          "two modes. A template for the flare section can be made from the \n"
          "input and output diameters and the flare angle.\n\n"
          "The PostScript template is cut out, rolled up so that its \n"
          "straight edges meet, soldered along them and soldered to a \n"
          "circular waveguide. For a horn too large for one sheet, a \n"
          "template for a much higher frequency serves as a model, with the \n"
          "dimensions shown for the wanted frequency. See entry P.\n\n"

          "  G\n\n"
          "Generates an optimal conical horn, which reaches a given gain \n"
          "with a minimum amount of material.  Efficiency is about 52%.\n"
          "It can also create a PostScript template.\n\n"

          "  W\n\n"
          "W2IMU dual-mode feedhorns, with a range of apertures for \n"
          "different f/D.\n\n"
          "The W2IMU dual-mode horn has a flared section that generates a \n"
          "second mode; the flare angle sets the relative amplitudes of the \n"
          "two modes. A template for the flare section can be made from the \n"
          "input and output diameters and the flare angle, like the conical \n"
          "horn template.\n\n"

          "  Q\n\n"
          "'Q' for Quit ends the program.\n\n\n";
}

namespace {

// The paragraphs of the printing notes that differ between the systems:
// where the square is, how Ghostscript is had and called, where the
// paper setting comes from.
void print_notes_start(std::ostream& os, Host host)
{
    // Both versions stop in the middle of a sentence, at "a square of four", and post_print goes
    // on with "inches". The last words have to fit that continuation on either system.
    if (host == Host::posix) {
        os << "The templates are PostScript files. They can be printed on a \n"
              "PostScript printer, or with software that interprets PostScript \n"
              "for the screen or for a dot-matrix printer; Ghostscript is such \n"
              "an interpreter. Two batch files help with its command strings: \n"
              "one for viewing a file on the screen, and one for printing it on \n"
              "an Epson dot-matrix printer (other printers need the command \n"
              "changed). Type QUIT to leave the interpreter.\n\n"

              "PRINTER CORRECTION: the sample file square.ps, installed with \n"
              "QUELMIR in share/quelmir (for example \n"
              "/usr/local/share/quelmir/square.ps), draws a square of four \n";
        return;
    }
    // Reached for any host other than posix. The wording differs where the system matters:
    // printing goes through a Windows printer dialogue instead of to an Epson, and square.ps lies
    // beside the program instead of under share.
    os << "The templates are PostScript files. They can be printed on a \n"
          "PostScript printer, or with software that interprets PostScript \n"
          "for the screen or for any printer; Ghostscript is such an \n"
          "interpreter. Two batch files help with its command strings: \n"
          "one for viewing a file on the screen, and one for printing it on \n"
          "a Windows printer, chosen in the printer dialogue that it opens. \n"
          "Type QUIT to leave the interpreter.\n\n"

          "PRINTER CORRECTION: the sample file square.ps, in the folder of \n"
          "quelmir.exe (where the package was unpacked), draws a square of four \n";
}

// Writes complete sentences and ends with a blank line, so post_print can start the next heading
// directly after it. Both branches name the paper size and ask for printing at 100%, because a
// template scaled to fit the page would give parts of the wrong size.
void ghostscript_notes(std::ostream& os, Host host)
{
    if (host == Host::posix) {
        os << "Ghostscript is free software. Most systems offer it as a \n"
              "package named ghostscript; install it with the system's package \n"
              "manager. Its ps2pdf command turns a template into a PDF file; \n"
              "tell it the paper size (for example -sPAPERSIZE=a4 or \n"
              "-sPAPERSIZE=letter), or it picks one itself, and print the PDF \n"
              "at 100% (actual size), never fitted to the page.\n\n";
        return;
    }
    os << "Ghostscript is free software. Its Windows installer comes from \n"
          "the Ghostscript download page; its console program, gswin64c, \n"
          "is in the bin folder of the installation (for example \n"
          "C:\\Program Files\\gs\\gs10.04.0\\bin): add that folder to PATH \n"
          "for the batch files below. It turns a template into a PDF file: \n"
          "gswin64c -sDEVICE=pdfwrite -sPAPERSIZE=a4 -o horn25-gs.pdf horn25.PS \n"
          "(or -sPAPERSIZE=letter); print the PDF at 100% (actual size), \n"
          "never fitted to the page.\n\n";
}

// Fills a gap inside a paragraph of post_print. The text before it ends with "which both" and this
// one starts with "papers print"; it ends with "After writing the template the", which post_print
// completes with "program says in one line". An edit at either end must be read together with its
// neighbour.
void paper_setting_notes(std::ostream& os, Host host)
{
    if (host == Host::posix) {
        os << "papers print. The PDF's page is A4 unless PAPERSIZE, LC_PAPER \n"
              "or /etc/papersize says Letter. After writing the template the \n";
        return;
    }
    os << "papers print. The PDF's page is A4 unless PAPERSIZE says Letter \n"
          "(type set PAPERSIZE=letter in the console window before starting \n"
          "the program). After writing the template the \n";
}

// Closes the notes with the two command files that print_notes_start announced. The percent sign
// in %1 is plain text to a stream, so it is not doubled; in the batch file it stands for the first
// argument, the template's name.
void batch_files(std::ostream& os, Host host)
{
    if (host == Host::posix) {
        os << "      The batch files are as follows:\n\n"
              "   VIEWPS.BAT\n\n"
              "   gs %1\n\n"
              "   PRINTPS.BAT\n\n"
              "   gs -sDEVICE=epson -r60x60 %1\n";
        return;
    }
    // -dBATCH makes Ghostscript exit after the file and -dNOPAUSE keeps it from waiting between
    // pages, so here only the viewing command leaves the user at the prompt where QUIT is needed.
    os << "      The batch files are as follows:\n\n"
          "   VIEWPS.BAT\n\n"
          "   gswin64c %1\n\n"
          "   PRINTPS.BAT\n\n"
          "   gswin64c -dNOPAUSE -dBATCH -sDEVICE=mswinpr2 %1\n";
}

}  // namespace

// Builds the notes by alternating shared text with four helpers that choose by host. The same host
// goes to each of them, since a mix would give, say, Windows paths with posix commands. As a
// parameter it lets either system's notes be produced on any machine; callers that leave it out
// get this_host. The order of the calls is fixed, as some of the joins fall inside a sentence.
void Antenna::post_print(std::ostream& os, Host host) const
{
    os << "\n            PRINTING POSTSCRIPT[tm] FILES\n\n";
    print_notes_start(os, host);
    // For example, a square that prints 3.9 inches wide at 1.0 needs 4 / 3.9, about 1.026, as its
    // first number.
    os << "inches, so that you can check that templates print to scale. \n"
          "Each template has a line close to the beginning of the file:\n\n"
          "              1.0 1.0 scale\n\n"
          "The first number is the scale factor in the x (horizontal) \n"
          "direction and the second in the y (vertical) direction. Edit \n"
          "these numbers in the square file until the printed square is \n"
          "exactly four inches on each side, then edit the same numbers \n"
          "into any template to be printed on that printer.\n\n";
    ghostscript_notes(os, host);
    // 210 mm is the width of A4 and 279.4 mm the height of Letter, the smaller of each measure, so
    // a sheet fits both papers. With 6 mm off every edge, 198 x 267.4 mm is left. These figures
    // are typed here and must follow any change to the sheet layout.
    os << "PRINTING FROM ANY COMPUTER: beside every template the program \n"
          "writes a PDF named like it, without the extension: horn25.PS \n"
          "gives horn25.pdf. Open the PDF and print it at 100% (actual \n"
          "size), never fitted to the page, on A4 or Letter: its sheets \n"
          "keep 6 mm in from every edge of 210 x 279.4 mm, which both \n";
    paper_setting_notes(os, host);
    // The map takes page 1 of the PDF, which is why sheet 1 is page 2. The names horn25-1 and
    // horn25-2 follow the NAME-1, NAME-2 form given in write_usage, so the two texts should change
    // together.
    os << "program says in one line what the PDF holds.\n\n"
          "A template that fits a sheet is one page of the PDF at true \n"
          "size. A larger one starts with an assembly map: the whole \n"
          "drawing, scaled down, under the grid of its sheets and their \n"
          "numbers; sheets that carry none of the drawing are shown gray, \n"
          "as not printed, and are left out of the PDF (sheet N is page \n"
          "N + 1). Each sheet names its page, row and column, the \n"
          "template's title and the sheets it joins, and carries a 100 mm \n"
          "and a 4 inch scale bar: measure both with a ruler on every \n"
          "sheet before cutting. To join the sheets, cut each one along \n"
          "the solid lines at its left and top edges, lay each cut edge on \n"
          "the dashed line of the sheet on the left and the sheet above, \n"
          "so that the half-diamonds meet, and tape them together. \n"
          "Neighbouring sheets overlap by 10 mm.\n\n"
          "CUTTING MACHINES: started as quelmir --svg or quelmir --dxf \n"
          "(or both), the program also writes each template as horn25.svg \n"
          "and horn25.dxf for a laser, vinyl or CNC cutter; a two-page \n"
          "template gives horn25-1 and horn25-2 of each. They hold the \n"
          "whole page at true size in millimetres, with the cut lines, the \n"
          "fold lines and the text apart: in the DXF on the layers CUT, \n"
          "FOLD and TEXT, in the SVG as groups, the folds dashed.\n\n";
    batch_files(os, host);
}

// Shows the summary first and asks about a file afterwards. Screen and file are filled by the same
// two methods in the same order, which keeps the saved text equal to the shown one. An EndOfInput
// thrown by a question is not caught here; run_program reports it and returns 1.
void info()
{
    Console& con = console();
    Antenna info;
    info.banner(con.out);
    info.info_listing(con.out);
    if (!con.ask_yes(" \n\nWrite this information to file (Yes or No) "))
        return;
    OutputFile file;
    // A false result ends the option, and control goes back to run_program, which pauses before
    // the next menu. There is no second try at a name here.
    if (!open_output(file, con.ask_file_name("\nEnter output filename: ")))
        return;
    info.banner(file.stream());
    info.info_listing(file.stream());
    // Comes last, so that both parts have been streamed by the time the file is committed.
    commit_output(file);
}

// Unlike info, this has no yes-or-no question: after showing the notes it goes straight to the
// file name. post_print gets no host in either call, so both use this_host and the file matches
// the screen.
void postinfo()
{
    Console& con = console();
    Antenna pp;
    pp.post_print(con.out);
    OutputFile file;
    if (!open_output(file, con.ask_file_name("\nEnter output filename: ")))
        return;
    pp.post_print(file.stream());
    commit_output(file);
}
