// The results text of a full-wave run for an ideal feed, made without the
// engine: E_theta = f_E sin(phi), E_phi = f_H cos(phi) with f = cos^q(theta)
// in front of the mouth (q for the E-plane, q_H for the H-plane) and
// nothing behind it, its phase that of a source `centre` mm behind the
// mouth. Its directivity is 4 / (1 / (2 q + 1) + 1 / (2 q_H + 1)), which
// is 2 (2q + 1) when the planes are alike. The quarter phi 0 to 90
// degrees, as the driver writes it.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

inline std::string synthetic_results(double q, double centre, double wavelength, double q_H = -1)
{
    if (q_H < 0)
        q_H = q;
    std::string text = "# quelmir full-wave results 2\ncells 1000\nseconds 1.0\n";
    char line[200];
    for (int i = 0; i <= 10; ++i) {
        double gamma = 0.05 * (1 + 0.1 * i);
        std::snprintf(line, sizeof line, "s11 %.6e %.6e %.6e\n", 10.368e9 * (0.95 + 0.01 * i), gamma, 0.0);
        text += line;
    }
    double k = 2 * M_PI / wavelength;
    for (int t = 0; t <= 180; ++t) {
        double theta = t * M_PI / 180;
        double f_E = t < 90 ? std::pow(std::cos(theta), q) : 0.0;
        double f_H = t < 90 ? std::pow(std::cos(theta), q_H) : 0.0;
        // A source d behind the mouth, seen from the mouth: exp(-j k d cos theta).
        double re = std::cos(k * centre * std::cos(theta)), im = -std::sin(k * centre * std::cos(theta));
        for (int p = 0; p <= 90; p += 5) {
            double phi = p * M_PI / 180;
            std::snprintf(line, sizeof line, "field %d %d %.9e %.9e %.9e %.9e\n", t, p, f_E * re * std::sin(phi),
                          f_E * im * std::sin(phi), f_H * re * std::cos(phi), f_H * im * std::cos(phi));
            text += line;
        }
    }
    return text;
}
