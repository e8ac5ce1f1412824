/*
 * Turns the text that the engine and the driver print into numbers, and those numbers into a
 * running estimate of the time left and a summary of where the time went. Each parser answers
 * nullopt for a line that is not of its kind, so any output line can be offered to it. Parsed
 * statuses are fed to the estimate in the order they arrive, since it works from differences
 * between them. The text functions only format what they are given.
 */
#include "fullwave/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The energy falls by its own peak's sidebands at first: the rate is read
// once it is this far down, where the fall has settled into the feed's
// decay.
constexpr double settled_dB = -3;

}  // namespace

std::optional<EngineStatus> parse_engine_status(const std::string& line)
{
    // Both labels and the "[@" at the start of the line are required; the offset 9 used below is
    // the length of "Timestep:".
    auto t = line.find("Timestep:");
    auto e = line.find("Energy:");
    if (line.rfind("[@", 0) != 0 || t == std::string::npos || e == std::string::npos)
        return std::nullopt;
    EngineStatus s;
    char* end = nullptr;
    s.timestep = std::strtol(line.c_str() + t + 9, &end, 10);
    // The search starts at the energy label so that a bracket earlier in the line is not taken for
    // the decibels.
    auto open = line.find('(', e);
    if (end == line.c_str() + t + 9 || open == std::string::npos)
        return std::nullopt;
    // "(-25.30dB)" or "(- 0.00dB)": a minus sign, blanks, then the number.
    std::size_t i = open + 1;
    // The sign is taken off by hand because strtod does not accept blanks between a minus and its
    // digits.
    bool minus = i < line.size() && line[i] == '-';
    i += minus ? 1 : 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    const char* from = line.c_str() + i;
    double v = std::strtod(from, &end);
    if (end == from || std::string(end).rfind("dB)", 0) != 0)
        return std::nullopt;
    // Zero is kept positive, since a negated zero would print as "-0.0".
    s.energy_dB = minus && v != 0 ? -v : v;
    return s;
}

void ProgressEstimate::add(double seconds, const EngineStatus& status)
{
    // The speed comes from the latest two statuses only; if the step or the clock has not
    // advanced, the previous speed stands, which also avoids dividing by zero.
    if (status.timestep > last_.timestep && seconds > last_seconds_)
        seconds_per_step_ = (seconds - last_seconds_) / static_cast<double>(status.timestep - last_.timestep);
    // Latched once, at the first status that is far enough down; a negative start time means this
    // has not happened yet.
    if (start_seconds_ < 0 && status.energy_dB <= settled_dB) {
        start_seconds_ = seconds;
        start_dB_ = status.energy_dB;
    }
    last_ = status;
    last_seconds_ = seconds;
}

// Extrapolates the decay as a straight line in dB and caps it by the time the remaining timesteps
// would take. It gives -1 until the decay has settled, and the step count alone while there is no
// fall to measure since then.
double ProgressEstimate::seconds_left() const
{
    double by_steps = seconds_per_step_ * static_cast<double>(std::max(0L, max_timesteps_ - last_.timestep));
    if (start_seconds_ < 0 || last_seconds_ <= start_seconds_ || last_.energy_dB >= start_dB_)
        return start_seconds_ < 0 ? -1 : by_steps;
    // The guard above makes both differences positive. From -5 dB at 10 s to -25 dB at 30 s is 1
    // dB per second, so an end at -50 dB is 25 s away.
    double rate = (start_dB_ - last_.energy_dB) / (last_seconds_ - start_seconds_);  // dB per second
    double by_energy = (last_.energy_dB - end_dB_) / rate;
    return std::max(0.0, std::min(by_energy, by_steps));
}

std::string duration_text(double seconds)
{
    // Rounding comes before the split into units, so 59.6 s reads "1 min 0 s" and never "60 s".
    long s = std::lround(std::max(0.0, seconds));
    char text[48];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, (s % 3600) / 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%ld min %ld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld s", s);
    return text;
}

std::string progress_text(const ProgressEstimate& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "timestep %ld, energy %.1f dB", p.last().timestep, p.last().energy_dB);
    std::string s = text;
    double left = p.seconds_left();
    return s + (left < 0 ? ", time left not yet known" : ", about " + duration_text(left) + " left");
}

std::optional<double> stepping_seconds(const std::string& line)
{
    // The time follows the last colon: a line ending in "cells : 12.5 sec" gives 12.5.
    const std::string start = "Time for ";
    auto colon = line.rfind(':');
    if (line.rfind(start, 0) != 0 || line.find(" iterations with ") == std::string::npos || colon == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(line.c_str() + colon + 1, &end);
    // Written as a negation so that NaN is refused along with negative times.
    if (end == line.c_str() + colon + 1 || std::string(end).rfind(" sec", 0) != 0 || !(v >= 0))
        return std::nullopt;
    return v;
}

std::optional<DriverTimes> driver_times(const std::string& line)
{
    const std::string start = "quelmir-driver: seconds ";
    if (line.rfind(start, 0) != 0)
        return std::nullopt;
    DriverTimes t;
    // The order here is the order of the numbers on the line; each strtod resumes where the
    // previous one stopped, and fewer than three numbers reject the line.
    double* into[] = {&t.build, &t.run, &t.far_field};
    const char* at = line.c_str() + start.size();
    for (double* v : into) {
        char* end = nullptr;
        *v = std::strtod(at, &end);
        if (end == at || !(*v >= 0))
            return std::nullopt;
        at = end;
    }
    return t;
}

// Without any stepping time the ratio is shown as 0 to avoid a division by zero.
std::string split_text(const TimeSplit& t)
{
    char text[240];
    std::snprintf(text, sizeof text,
                  "%.1f s in all, %.2f times the engine's stepping: model %.2f s, set-up %.1f s, stepping %.1f s, "
                  "far field %.2f s, results and report %.2f s",
                  t.total(), t.stepping > 0 ? t.total() / t.stepping : 0.0, t.model, t.setup, t.stepping, t.far_field,
                  t.results);
    return text;
}
