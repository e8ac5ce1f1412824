// The results text of a full-wave run for an ideal feed, made without the
// engine: E_theta = f sin(phi), E_phi = f cos(phi) with f = cos^q(theta)
// in front of the mouth and nothing behind it, its phase that of a source
// `centre` mm behind the mouth. Its directivity is 2 (2q + 1). The
// quarter phi 0 to 90 degrees, as the driver writes it.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

inline std::string synthetic_results(double q, double centre, double wavelength)
{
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
        double f = t < 90 ? std::pow(std::cos(theta), q) : 0.0;
        // A source d behind the mouth, seen from the mouth: exp(-j k d cos theta).
        double re = f * std::cos(k * centre * std::cos(theta)), im = -f * std::sin(k * centre * std::cos(theta));
        for (int p = 0; p <= 90; p += 5) {
            double phi = p * M_PI / 180;
            std::snprintf(line, sizeof line, "field %d %d %.9e %.9e %.9e %.9e\n", t, p, re * std::sin(phi),
                          im * std::sin(phi), re * std::cos(phi), im * std::cos(phi));
            text += line;
        }
    }
    return text;
}
