// What every construction template shares: the dialogue that names the
// file, and the fixed lines each template carries. The order of the lines
// in a file belongs to its writer. Coordinates reach the page in mm
// through the /mm procedure, 2.834646 points per mm (72 / 25.4).
#pragma once

#include "drawing/point.h"
#include "console/output_file.h"
#include "console/units.h"

#include <iosfwd>
#include <string>

enum class TemplateKind { dish, horn, conical };

struct TemplateFile {
    std::string descriptor;  // the user's description line, at most 1023 characters
    std::string name;        // the file name as typed
    OutputFile file;         // not open when it could not be created: writes are lost
    UnitSystem units = UnitSystem::millimetres;  // of the lengths its text and notice show
};

// Drops the rest of the pending input line, asks for the description line
// and the file name, and opens the file; the name gets the template only
// when the file is committed. Its lengths are in the run's units. A file
// that cannot be created gives "Cannot open output file for output" on the
// error stream and the writer goes on, its file output discarded.
TemplateFile open_template(TemplateKind kind);

// "%! PostScript" and a line end; the horn and conical templates put a
// blank before the line end, the dish template does not.
void ps_header(std::ostream& os, TemplateKind kind);
void ps_mm_procedure(std::ostream& os);  // "/mm { 2.834646 mul } def"
void ps_in_procedure(std::ostream& os);  // "/in { 72 mul } def"

// The four lines around "1.0 1.0 scale ", the line the user edits to
// correct a printer that does not print true to size.
void ps_scale_block(std::ostream& os);

// The text as one comment line can hold it: every control character but
// the tab (CR, LF, form feed, ...) as a blank.
std::string comment_text(const std::string& text);

// " ", "%", then "%", the description (as comment_text) and "%": three lines.
void ps_identification(std::ostream& os, const std::string& descriptor);
