/*
 * Turns noise figure readings of a standard antenna and an antenna under test into a gain and an
 * aperture efficiency. Each reading becomes a Y factor, their difference is added to the
 * standard's gain, and the result, as a ratio, is divided by the directivity of a circular
 * aperture. PANFI_corr repeats this for each pair of readings, with the excess noise and standard
 * gain typed once.
 */
#include "measure/nf_corr.h"

#include "antenna/antenna.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <ostream>
#include <string>

double panfi_y_factor(float Tex_dB, double reading)
{
    // The meter shows F = ENR - 10 log10(Y - 1), so Y - 1 = 10^((ENR - F)/10).
    double ratio = std::pow(10.0, (Tex_dB - reading) * 0.1);
    // A setting of 15 dB and a reading of 5 dB give a ratio of 10 and a Y factor of 10.41 dB.
    return 10.0 * std::log10(1 + ratio);
}

double corrected_gain(double Y_db, double Y_std, float std_db)
{
    return Y_db - Y_std + std_db;
}

float aperture_dia_mm(float dia, float metric_setting)
{
    return metric_setting * dia;
}

double circular_directivity(float dia, double wavelength)
{
    return pi * pi * dia * dia / (wavelength * wavelength);
}

double aperture_efficiency(double G_db, double directivity)
{
    double g_ratio = std::pow(10.0, 0.1 * G_db);
    // With 27 dBi the ratio is about 501; an aperture ten wavelengths across has a directivity of
    // about 987, so the efficiency is 0.51.
    return g_ratio / directivity;
}

namespace {

// A reading far below the excess noise setting gives a Y factor too large
// for a double; such a value is named, never written as a number.
void write_finite(std::ostream& os, double value, const char* unit)
{
    // Catches infinity and also the NaN that corrected_gain yields when both Y factors are
    // infinite.
    if (std::isfinite(value))
        os << value << unit;
    else
        os << "out of range";
}

}  // namespace

void Antenna::PANFI_corr()
{
    Console& con = console();
    const float Tex_dB = con.ask_float("\nPANFI calibration setting - Excess noise in dB: ");
    const float std_db = con.ask_float("\nGain of standard gain antenna: ");
    con.out << "\n\n";
    double nf = 0;
    con.out << "Enter a negative Noise Figure to return to Main Menu\n\n\n";
    const std::string dia_prompt = length_prompt("Aperture diameter in ");
    do {
        const double std_nf = con.ask_double("\nIndicated Noise Figure for Standard gain antenna: ");
        const double Y_std = panfi_y_factor(Tex_dB, std_nf);
        con.digits(3);
        con.out << "\n            Y factor = ";
        write_finite(con.out, Y_std, " dB");
        con.out << "\n\n";

        nf = con.ask_double("\nIndicated Noise Figure for antenna under test: ");
        const double Y_db = panfi_y_factor(Tex_dB, nf);
        con.digits(3);
        con.out << "\n           Y factor = ";
        write_finite(con.out, Y_db, " dB");
        con.out << "\n\n";

        const double G_db = corrected_gain(Y_db, Y_std, std_db);
        con.digits(3);
        con.out << "      Corrected gain = ";
        write_finite(con.out, G_db, " dBi");
        con.out << "\n\n";

        float dia = 0;
        // The negated test also turns away NaN, and a zero diameter would make the efficiency
        // divide by zero. The second test catches a product that overflows single precision.
        for (;;) {
            dia = aperture_dia_mm(con.ask_float(dia_prompt), metric);
            if (!(dia > 0))
                con.out << " ERROR - aperture diameter must be greater than zero \n";
            else if (!std::isfinite(dia))
                con.out << " ERROR - aperture diameter too large \n";
            else
                break;
        }
        directivity = circular_directivity(dia, wavelength);
        efficiency = aperture_efficiency(G_db, directivity);
        // Left at 2 digits after the last pass, for the rest of the task.
        con.digits(2);
        con.out << "\n\n      Aperture efficiency = ";
        write_finite(con.out, efficiency * 100.0, " %");
        con.out << "\n\n\n";
    } while (nf >= 0);
}

void nf_corr()
{
    console().out << "\n\n Correction of PANFI readings to Antenna Gain\n\n";
    Antenna gain;
    // Must run before PANFI_corr, whose directivity divides by the square of the wavelength.
    gain.get_freq();
    gain.PANFI_corr();
}
