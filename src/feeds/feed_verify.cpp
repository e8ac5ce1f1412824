/*
 * Puts the best few usable candidates through a full-wave simulation and ranks them again by the
 * result. For each one it writes a template into a temporary folder, builds the command words from
 * the dish and the feed, runs the check through the FullWaveChecker it was given and picks the
 * efficiency out of the text report. A candidate that fails stays in the list with a negative
 * figure and a reason, so the table still shows it. The folder is removed before the table is
 * printed.
 */
#include "feeds/feed_verify.h"

#include "console/folders.h"
#include "antenna/exact_pi.h"
#include "feeds/feed_templates.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

const char* const openems_install_line =
    "the full-wave check needs openEMS and its Python interface: apt-get install openems python3-openems";

namespace {

// An upper limit: the list is shorter when fewer candidates can serve.
constexpr std::size_t checked = 3;

std::string fixed(double v, int decimals)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(decimals) << v;
    return os.str();
}

// Ten significant digits without trailing zeros, for words that another command parses: 0.4 stays
// 0.4.
std::string number(double v)
{
    std::ostringstream os;
    os << std::setprecision(10) << v;
    return os.str();
}

// simulate's words for the dish, in mm and degrees.
std::vector<std::string> dish_words(const FeedDish& dish)
{
    if (!dish.offset)
        return {"--fd", number(dish.f_over_D), "--diameter", number(dish.diameter)};
    std::vector<std::string> w = {"--focal", number(dish.focal), "--width", number(dish.width), "--clearance",
                                  number(dish.clearance)};
    // The aim is held in radians and passed in degrees: 0.5 becomes 28.64788976. Without an aim
    // the option is left out.
    if (dish.aim) {
        w.push_back("--aim");
        w.push_back(number(*dish.aim * 180 / exact_pi));
    }
    return w;
}

// c points into the caller's vector of candidates, which must outlive the list. full is a
// percentage, while the candidate's net() is a fraction.
struct Checked {
    const Candidate* c = nullptr;
    double full = -1;  // %, negative: not checked
    std::string why;
};

}  // namespace

double full_wave_efficiency(const std::string& report)
{
    const std::string label = "Aperture efficiency, %";
    auto at = report.find(label);
    if (at == std::string::npos)
        return -1;
    std::istringstream rest(report.substr(at + label.size()));
    double v = -1;
    return rest >> v ? v : -1;
}

int verify_candidates(std::ostream& os, std::ostream& progress, const std::vector<Candidate>& all,
                      const FeedDish& dish, double freq, const std::string& mesh, int threads, const FullWaveChecker& check,
                      const CompanionOptions& options, UnitSystem shown)
{
    // Candidates are taken in the order given, so all has to come best first for these to be the
    // best.
    std::vector<Checked> list;
    for (const Candidate& c : all)
        if (c.cannot.empty() && list.size() < checked)
            list.push_back(Checked{&c, -1, ""});
    std::string folder = make_work_folder("quelmir-verify");
    if (folder.empty()) {
        progress << "quelmir feed: cannot make a work folder in " << temporary_folder() << "\n";
        return 1;
    }
    CompanionOptions plain = options;
    plain.svg = plain.dxf = false;
    plain.quiet = true;
    int ran = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Checked& k = list[i];
        const Candidate& c = *k.c;
        progress << "quelmir feed: full-wave check " << i + 1 << " of " << list.size() << ", the "
                 << kind_name(c.kind) << " (" << mesh << " mesh)\n";
        progress.flush();
        // The open waveguide has no template of its own: it is modelled as
        // the horn tables model it, a cone 0.1 mm wider at its end than
        // the guide, a wavelength long.
        Candidate drawn = c;
        // Only the copy is changed, so the table still names the feed as an open waveguide. As a
        // cone it passes write_feed_template, which refuses an open guide; a 20 mm guide gets a
        // 20.1 mm mouth.
        if (c.kind == FeedKind::open_guide) {
            drawn.kind = FeedKind::conical;
            drawn.cone.mouth_dia = c.cone.guide_dia + 0.1;
            drawn.cone.axial_length = c.wavelength;
        }
        std::string file = folder + "/feed" + std::to_string(i + 1) + ".PS";
        if (!write_feed_template(drawn, freq, file, "Feed checked by full wave", plain, shown)) {
            k.why = "its template could not be written";
            continue;
        }
        std::vector<std::string> words = {file, "--mesh", mesh};
        if (threads > 0) {
            words.push_back("--threads");
            words.push_back(std::to_string(threads));
        }
        for (const std::string& w : dish_words(dish))
            words.push_back(w);
        if (c.kind == FeedKind::dual_mode) {
            words.push_back("--dual-mode");
            words.push_back("--straight");
            words.push_back(number(c.cone.straight_length));
        }
        std::string report;
        int status = check.run(words, report);
        // 130 is the shell's status for a run stopped by Ctrl-C (128 + signal 2). It ends the
        // whole check, with the folder removed and no table printed.
        if (status == 130) {
            remove_tree(folder);
            return 130;
        }
        // A run that exits with 0 but whose report holds no efficiency counts as failed too.
        k.full = status == 0 ? full_wave_efficiency(report) : -1;
        if (k.full < 0)
            k.why = "the full-wave check failed";
        else
            ++ran;
    }
    remove_tree(folder);
    // Ranked net of the feed's blockage, as the table above is.
    for (Checked& k : list)
        if (k.full >= 0)
            k.full *= k.c->blockage;
    // Unchecked feeds are still at -1 and sink to the end, so front() is a checked one whenever
    // ran is above 0. Ties keep the model's order.
    std::stable_sort(list.begin(), list.end(), [](const Checked& a, const Checked& b) { return a.full > b.full; });
    os << "\nFULL-WAVE CHECK OF THE " << list.size() << " BEST (quelmir simulate, " << mesh << " mesh)\n\n"
       << std::left << std::setw(17) << "Feed" << std::right << std::setw(12) << "full wave" << std::setw(10)
       << "model" << "  model's figures from\n";
    for (const Checked& k : list) {
        os << std::left << std::setw(17) << kind_name(k.c->kind) << std::right << std::setw(12)
           << (k.full >= 0 ? fixed(k.full, 1) + " %" : "-") << std::setw(10)
           << fixed(100 * k.c->net(), 1) + " %" << "  "
           << (k.c->model == FigureModel::corrected  ? "full-wave table of a horn of its size"
               : k.c->model == FigureModel::table    ? "full-wave table"
                                                      : "aperture model")
           << (k.why.empty() ? "" : "; not checked: " + k.why) << "\n";
    }
    os << "(aperture efficiency net of the feed's blockage, as in the table above; full wave from the program's "
          "check of each template as -o writes it, the open waveguide's as a cone 0.1 mm wider at its end)\n";
    // The table and its reasons have been printed by now. Returning here also keeps front() from
    // being read on an empty list.
    if (ran == 0)
        return 1;
    os << "\nBEST BY FULL WAVE: " << kind_name(list.front().c->kind) << ", " << fixed(list.front().full, 1) << " %\n";
    return 0;
}
