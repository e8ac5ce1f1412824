/*
 * Turns a table's text into a design and its cuts: read_feed_table parses the text, read_design
 * then picks the dimensions out of the header by the words before them, and the caller's table is
 * replaced only when both succeed. The other two methods answer questions about a table once read.
 */
#include "feeds/scalar_table.h"

#include <cmath>

namespace {

bool read_design(const std::string& header, ScalarDesign& d)
{
    std::optional<double> D = table_header_figure(header, "diameter D "),
                          M = table_header_figure(header, "inside diameter M "),
                          L = table_header_figure(header, "cone length L "),
                          n = table_header_figure(header, "ring count n "), w = table_header_figure(header, "gap w "),
                          h = table_header_figure(header, "depth h "), s = table_header_figure(header, "set-back s "),
                          wall = table_header_figure(header, ", walls ");
    // All eight figures must be present and lie from 0 up to but not including 10, the ring count
    // among them; the negated test also refuses NaN.
    for (const std::optional<double>* v : {&D, &M, &L, &n, &w, &h, &s, &wall})
        if (!*v || !(**v >= 0 && **v < 10))
            return false;
    d.D = *D;
    d.M = *M;
    d.L = *L;
    d.rings = static_cast<int>(std::lround(*n));
    d.w = *w;
    d.h = *h;
    d.s = *s;
    d.wall = *wall;
    // These two may be absent; scalar_parts then falls back on its own tube length or leaves out
    // the probe.
    d.tube_closed = table_header_figure(header, "the tube is closed ");
    d.launch = table_header_figure(header, "launched ");
    // The ring count must be whole to within 1e-9, and a design without a cone must have its mouth
    // exactly as wide as its guide. The set-back alone may be zero without any further condition.
    return d.D > 0 && d.M >= d.D && d.w > 0 && d.h > 0 && d.wall > 0 && d.rings >= 1 && std::fabs(*n - d.rings) < 1e-9
           && (d.L > 0 || d.M == d.D);
}

}  // namespace

double ScalarDesign::inside_at(double z) const
{
    // Without a cone this returns before the division by L. Behind the throat the guide's diameter
    // holds. Between, it is a straight line: D 0.7, M 1.1, L 0.4 at z = -0.1 gives 0.7 + 0.4 * 0.3
    // / 0.4 = 1.0.
    if (L <= 0 || z <= -L)
        return D;
    if (z >= 0)
        return M;
    return D + (M - D) * (z + L) / L;
}

const ChokeCuts* ScalarTable::at(double ratio) const
{
    // Ratios read from text are matched within 1e-6, not exactly. The pointer returned is into
    // this table's own cuts and lasts no longer than they do.
    for (const ChokeCuts& c : cuts)
        if (std::fabs(c.ratio - ratio) < 1e-6)
            return &c;
    return nullptr;
}

Status read_scalar_table(const std::string& name, const std::string& text, ScalarTable& table)
{
    FeedTableText read;
    if (Status refused = read_feed_table(text, read))
        return refused;
    ScalarTable t;
    t.design.name = name;
    if (!read_design(read.header, t.design))
        return data_error("its header gives no design (D, M, L, rings, w, h, s and walls)");
    t.cuts = std::move(read.cuts);
    table = std::move(t);
    return std::nullopt;
}
