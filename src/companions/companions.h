// A template's companions: the files written beside it from what the pen
// recorded (its PDF, and SVG and DXF for cutting machines), their names,
// the removal of what an earlier design of that template left, and the
// notice. A writer draws through the pen; write_template_files then writes
// the template file, its companions and a notice on the console.
#pragma once

#include "drawing/drawing.h"
#include "drawing/point.h"
#include "postscript/template_file.h"
#include "print/paper.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// The companions' name: the template's file name without its extension,
// so "h20.PS" gives "h20" ("h20.pdf", "h20.svg", "h20.dxf").
std::string companion_base(const std::string& template_name);

// What the companions of every template are to be, as the command line
// asks: the files for cutting machines (--svg, --dxf) and the paper that
// the PDF is laid out for.
struct CompanionOptions {
    bool svg = false;
    bool dxf = false;
    Paper paper = Paper::a4;
    // No notice line: the template is a work file of the program's own
    // (feed --verify's, in its work folder), not one the user named.
    bool quiet = false;
};

// Runs the writer into the template file; when that is written whole,
// writes its companions beside it (NAME.pdf on the options' paper, and
// NAME.svg and NAME.dxf as the options ask, a two-page template's pages
// side by side in each), each marked with the template's file name;
// removes the companions that an earlier design of this template left and
// this one did not write again (only those whose marker names it); puts
// the companions and then the template under their names; and writes one
// notice line on the console. A companion that cannot be written gets an
// error line and leaves what stood under its name as it was. True when the
// template and every companion it was to have are written.
bool write_template_files(TemplateFile& t, const CompanionOptions& options,
                          const std::function<Drawing(std::ostream&)>& writer);
