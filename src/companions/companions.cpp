#include "companions/companions.h"

#include "print/cutter_files.h"
#include "print/file_marks.h"
#include "print/paper.h"
#include "print/pdf.h"
#include "print/sheets.h"
#include "console/console.h"
#include "console/files.h"
#include "console/output_file.h"
#include "console/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

bool is_finite(const Extent& e)
{
    return std::isfinite(e.left) && std::isfinite(e.right) && std::isfinite(e.bottom) && std::isfinite(e.top);
}

}  // namespace

std::string companion_base(const std::string& typed)
{
    const std::string template_name = stored_name(typed);
    std::size_t name_at = file_name_start(template_name);
    std::size_t dot = template_name.rfind('.');
    // A name's leading dot (".PS", "..") starts no extension.
    bool extension = dot != std::string::npos && dot > name_at && template_name.substr(name_at) != "..";
    return template_name.substr(0, extension ? dot : template_name.size());
}

namespace {

// A size in the template's units: whole millimetres, or inches to 0.1;
// a size past any sheet in the three digits of the console's lengths.
std::string size_in_units(double mm, UnitSystem shown)
{
    std::ostringstream s;
    s.imbue(console().out.getloc());
    double v = length_in(shown, mm);
    if (std::abs(v) < 1e6) {
        s.setf(std::ios::fixed);
        s.precision(shown == UnitSystem::millimetres ? 0 : 1);
    } else {
        s.precision(3);
    }
    s << v;
    return s.str();
}

// Not a link, a device, a FIFO or a folder.
bool regular_file(const std::string& name)
{
    std::error_code e;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(name, e));
}

// What the marker of a file under `name` says, "" when it has none.
std::string marker_of(const std::string& name)
{
    if (!regular_file(name))
        return "";
    std::ifstream f(name, std::ios::binary);
    char buf[1200];
    f.read(buf, sizeof buf);
    return marked_template(std::string(buf, static_cast<std::size_t>(f.gcount())));
}

// A companion that an earlier design of this template left: a regular
// file that we may write, whose marker names this template. Anything
// else under the name (the user's own file, a pattern plot, a file of
// another template or from before the marker, one the user made
// read-only) is not ours to remove.
bool earlier_companion(const std::string& name, const std::string& marker)
{
    return regular_file(name) && writable(name) && marker_of(name) == marker;
}

// The names under which a template's companions stand: its PDF and the
// cutters' files.
std::vector<std::string> companion_names(const std::string& template_name)
{
    const std::string base = companion_base(template_name);
    return {base + ".pdf", base + ".svg", base + ".dxf"};
}

// The template's file name as the marker holds it: as the platform
// stores it, without its folder.
std::string own_name(const std::string& template_name)
{
    const std::string stored = stored_name(template_name);
    return stored.substr(file_name_start(stored));
}

// One companion, written whole but not yet under its name.
struct Prepared {
    std::string name;
    OutputFile file;
};

// What the companions of one template came to.
struct Companions {
    std::vector<std::string> attempted;  // every name written or tried
    std::vector<Prepared> ready;         // written whole, to be put under their names
    std::vector<std::string> cut_files;  // the cutters' files under their names
    bool pdf = false;                    // the PDF under its name
    bool name_too_long = false;
    bool failed = false;                 // one of them is not written
};

// The error line of a companion that is not written: what stands under
// its name stays, and when that is an earlier design's companion the line
// says so, lest it be taken for this design's.
void say_not_written(const WriteError& e, const std::string& marker)
{
    std::string line = " ERROR - " + e.message();
    if (regular_file(e.path) && marker_of(e.path) == marker)
        line += "; the " + e.path + " there is an earlier design's";
    console().err << line << " \n";
}

// A companion written to its temporary whole; on an error, one line and
// nothing changed under its name.
void prepare_companion(Companions& c, const std::string& name, const std::string& template_name,
                       const std::function<void(std::ostream&)>& write)
{
    c.attempted.push_back(name);
    // The template's other companions have longer names still: one line
    // says it for all of them.
    if (c.name_too_long)
        return;
    if (name == template_name || same_file(name, template_name)) {
        console().err << " ERROR - " << name << " would replace the template: it is not written \n";
        c.failed = true;
        return;
    }
    Prepared p{name, OutputFile()};
    WriteStatus failed = p.file.open(name, NameFrom::program);
    if (!failed) {
        write(p.file.stream());
        failed = p.file.finish();
    }
    if (failed) {
        c.name_too_long = failed->name_too_long;
        c.failed = true;
        say_not_written(*failed, marker_name(own_name(template_name)));
        return;
    }
    c.ready.push_back(std::move(p));
}

// One SVG and one DXF for the whole template: a cutter's software nests
// the parts itself, and one file is one job.
void prepare_cutter_files(Companions& c, const std::string& template_name, const Drawing& drawing,
                          const std::vector<Extent>& extents, const CompanionOptions& cutters)
{
    if (drawing.pages.empty() || (!cutters.svg && !cutters.dxf))
        return;
    const std::string base = companion_base(template_name);
    const std::string own = own_name(template_name);
    const DrawnPage all = side_by_side(drawing, extents);
    const Extent e = page_extent(all);
    if (cutters.svg)
        prepare_companion(c, base + ".svg", template_name, [&](std::ostream& os) { write_svg(os, all, e, 5, own); });
    if (cutters.dxf)
        prepare_companion(c, base + ".dxf", template_name, [&](std::ostream& os) { write_dxf(os, all, own); });
}

// What an earlier design of this template left beside it and this one
// did not write again goes, when it is that template's own.
void remove_stale_companions(const std::string& template_name, const std::vector<std::string>& attempted)
{
    const std::string marker = marker_name(own_name(template_name));
    for (const std::string& name : companion_names(template_name))
        if (name != template_name && std::find(attempted.begin(), attempted.end(), name) == attempted.end()
            && earlier_companion(name, marker))
            std::remove(name.c_str());
}

// The companions under their names, one after the other.
void put_in_place(Companions& c, const std::string& template_name)
{
    const std::string base = companion_base(template_name);
    for (Prepared& p : c.ready) {
        if (WriteStatus failed = p.file.commit()) {
            c.failed = true;
            say_not_written(*failed, marker_name(own_name(template_name)));
        } else if (p.name == base + ".pdf") {
            c.pdf = true;
        } else {
            c.cut_files.push_back(p.name);
        }
    }
}

}  // namespace

namespace {

// The one line after a template that says how it prints, and on what.
std::string sheets_notice(const std::vector<Extent>& extents, const std::vector<Sheet>& sheets,
                          const std::string& base, const Companions& c, int printed, Paper paper, UnitSystem shown)
{
    const std::string of_paper = std::string(" of ") + paper_name(paper);
    double width = 0, height = 0;
    for (const Extent& e : extents) {
        width = std::max(width, e.width());
        height = std::max(height, e.height());
    }
    bool whole = std::all_of(sheets.begin(), sheets.end(), [](const Sheet& s) { return s.whole; });
    // A page may fit a sheet and still be cut into sheets: its drawing
    // leaves no room on it for the scale bars.
    const bool fits = width <= printable_right - printable_left && height <= printable_top - printable_bottom;
    std::string size = "The template is " + size_in_units(width, shown) + " x " + size_in_units(height, shown) + " "
                       + unit_word(shown)
                       + (fits ? ", leaving no room for its scale bars on one sheet"
                          : width <= paper_width(paper) && height <= paper_height(paper)
                              ? ", larger than the printable part of a sheet"
                              : ", larger than a sheet")
                       + of_paper;
    const std::string pages = "The template's " + std::to_string(sheets.size()) + " pages fit a sheet" + of_paper
                              + " each";
    std::string notice;
    if (!std::all_of(extents.begin(), extents.end(), is_finite))
        notice = "The template has no size that a sheet can hold: no PDF of it is written";
    else if (sheets.empty())
        notice = size + ", too large to cut into sheets: print it whole";
    else if (whole && !c.pdf)
        notice = (sheets.size() == 1 ? "The template fits one sheet" + of_paper : pages) + "; no PDF of it was written";
    else if (whole)
        notice = sheets.size() == 1 ? "The template fits one sheet" + of_paper + ": " + base + ".pdf prints it at 100 %"
                                    : pages + ": " + base + ".pdf prints them at 100 %";
    else if (!c.pdf)
        notice = size + "; no PDF of it was written";
    else
        notice = size + ": " + base + ".pdf holds it on " + std::to_string(printed)
                 + (printed == 1 ? " sheet" : " sheets") + of_paper
                 + " and a map, to print at 100 % and join at the marks";
    if (!c.cut_files.empty()) {
        notice += "; for a cutter ";
        for (std::size_t i = 0; i < c.cut_files.size(); ++i)
            notice += (i == 0 ? "" : i + 1 == c.cut_files.size() ? " and " : ", ") + c.cut_files[i];
    }
    return notice;
}

}  // namespace

bool write_template_files(TemplateFile& t, const CompanionOptions& options,
                          const std::function<Drawing(std::ostream&)>& writer)
{
    std::ostringstream stream;
    stream.imbue(t.file.stream().getloc());
    Drawing drawing = writer(stream);
    drawing.description = t.descriptor;
    t.file.stream() << stream.str();
    // A device or a FIFO stands in no folder that could hold companions
    // (/dev/null.pdf would be a stray file among the devices).
    if (t.file.in_place()) {
        if (!commit_output(t.file))
            return false;
        console().out << " The template went to " << t.name << ", which is not a file: nothing is written beside it \n";
        return true;
    }
    if (WriteStatus failed = t.file.finish()) {
        commit_output(t.file);
        return false;
    }
    // Every file of the design is written whole before any takes its
    // name, and the template takes its name last: a program stopped on
    // the way leaves one design's files, not a template beside the PDF
    // of the design before it.
    const std::vector<Extent> extents = page_extents(drawing);
    const std::string base = companion_base(t.name);
    std::vector<Sheet> sheets = printed_sheets(drawing, extents);
    Companions c;
    int printed = 0;
    if (!sheets.empty()) {
        printed = static_cast<int>(std::count_if(sheets.begin(), sheets.end(), [](const Sheet& s) { return s.number > 0; }));
        prepare_companion(c, base + ".pdf", t.name, [&](std::ostream& os) {
            write_sheets_pdf(os, drawing, extents, sheets, options.paper, own_name(t.name));
        });
    }
    prepare_cutter_files(c, t.name, drawing, extents, options);
    remove_stale_companions(t.name, c.attempted);
    put_in_place(c, t.name);
    if (!commit_output(t.file))
        return false;
    if (!options.quiet)
        console().out << " " << sheets_notice(extents, sheets, base, c, printed, options.paper, t.units) << " \n";
    return !c.failed;
}
