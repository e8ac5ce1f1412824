/*
 * Chooses a plot's format from its file name and returns the bytes for the caller to store.
 * PostScript passes through unchanged, while PDF and SVG are drawn from the recorded page.
 */
#include "print/plot_file.h"

#include "print/cutter_files.h"
#include "print/sheets.h"

#include <cctype>
#include <sstream>

PlotFormat plot_format(const std::string& name)
{
    std::size_t slash = name.rfind('/');
    std::string own = name.substr(slash == std::string::npos ? 0 : slash + 1);
    std::size_t dot = own.rfind('.');
    // Only the last path component counts, and a leading dot starts a hidden name, not an
    // extension: ".pdf" gives PostScript, "a.b.PDF" gives PDF.
    if (dot == std::string::npos || dot == 0)
        return PlotFormat::postscript;
    std::string ext;
    for (char c : own.substr(dot + 1))
        ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "pdf" ? PlotFormat::pdf : ext == "svg" ? PlotFormat::svg : PlotFormat::postscript;
}

std::string plot_file(const std::string& name, const std::string& postscript, const DrawnPage& page, Paper paper)
{
    PlotFormat f = plot_format(name);
    if (f == PlotFormat::postscript)
        return postscript;
    std::ostringstream os;
    if (f == PlotFormat::pdf) {
        write_page_pdf(os, page, paper);
    } else {
        // The two corners make the extent the whole paper, whatever the drawing covers.
        Extent sheet;
        sheet.add(0, 0);
        sheet.add(paper_width(paper), paper_height(paper));
        write_svg(os, page, sheet, 0);
    }
    return os.str();
}
