/*
 * Asks for a template's description and file, then supplies the fixed PostScript lines that a
 * writer sends to that file. The writers take any stream and keep no state, so the caller sets
 * their order.
 */
#include "postscript/template_file.h"
#include "postscript/template_lines.h"

#include "console/console.h"

#include <ostream>

namespace {

struct Prompts {
    const char* description;
    const char* file_name;
};

Prompts prompts_for(TemplateKind kind)
{
    switch (kind) {
    case TemplateKind::dish:
        return {" Dish description line: ", "File name for dish template (should be .PS ): "};
    case TemplateKind::horn:
        return {" Horn description line: ", "File name for horn template (should be .PS ): "};
    // Leaves the switch for the return below, so every path returns prompts.
    case TemplateKind::conical:
        break;
    }
    return {" Conical Horn description line: ",
            "File name for Conical horn template (should be .PS ): "};
}

}  // namespace

TemplateFile open_template(TemplateKind kind)
{
    Console& con = console();
    Prompts p = prompts_for(kind);
    TemplateFile t;
    con.discard_line();
    t.descriptor = con.ask_line(p.description);
    t.name = con.ask_file_name(p.file_name);
    t.units = current_units();
    open_output(t.file, t.name);
    return t;
}

void ps_header(std::ostream& os, TemplateKind kind)
{
    os << template_line::header << (kind == TemplateKind::dish ? "\n" : " \n");
}

// One inch checks the factor: 25.4 mm times 2.834646 gives 72.00001 points.
void ps_mm_procedure(std::ostream& os) { os << "/mm { 2.834646 mul } def\n"; }

void ps_in_procedure(std::ostream& os) { os << "/in { 72 mul } def\n"; }

void ps_scale_block(std::ostream& os)
{
    os << "%\n"
       << "% 100% scaling factors - change for printer correction\n"
       << "1.0 1.0 scale \n"
       << "%\n";
}

std::string comment_text(const std::string& text)
{
    // PostScript ends a comment at a CR as at an LF (and a form feed may
    // end a line for a reader): what followed one would run as code.
    std::string out = text;
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
    // accented letters would turn into blanks.
    for (char& ch : out)
        if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == 0x7F)
            ch = ' ';
    return out;
}

void ps_identification(std::ostream& os, const std::string& descriptor)
{
    // read_template skips the description only after lines of exactly " " and "%"; otherwise a
    // description such as " Axial length = 50 mm." would be read as the horn's.
    os << " \n"
       << "%\n"
       << "%" << comment_text(descriptor) << "%\n";
}
