/*
 * Looks up a ring feed's mouth reflection in the built-in text tables, and adds or subtracts it
 * from a launcher's reflection as plain magnitudes.
 */
#include "feeds/ring_feed_reflection.h"

#include "feeds/embedded_files.h"

#include <algorithm>
#include <cmath>
#include <sstream>

std::optional<double> ring_feed_reflection(const std::string& kind, const std::string& design)
{
    for (const EmbeddedFile& file : shipped_feed_reflections()) {
        std::istringstream lines(file.text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream row(line);
            std::string k, name;
            double dB = 0;
            // A row that is malformed, belongs to another design or has a figure not below zero is
            // passed over, and the search goes on through the later rows and files.
            if (row >> k >> name >> dB && k == kind && name == design && dB < 0)
                return dB;
        }
    }
    return std::nullopt;
}

ReturnLossRange connector_return_loss(double launcher_dB, double mouth_dB)
{
    // The signs differ because the launcher comes as a positive return loss and the mouth as a
    // negative |S11|: 20 and -20 both become 0.1, giving about 14 dB at worst and, at the floor,
    // 80 dB at best.
    const double launcher = std::pow(10.0, -launcher_dB / 20), mouth = std::pow(10.0, mouth_dB / 20);
    // Reflections below a ten-thousandth stand for a perfect match.
    auto dB = [](double magnitude) { return -20 * std::log10(std::max(magnitude, 1e-4)); };
    return {dB(launcher + mouth), dB(std::fabs(launcher - mouth))};
}
