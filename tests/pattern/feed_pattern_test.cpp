// Directivity, beamwidths and phase centres of sampled feed patterns,
// against the menu's own corrected gain for the worked horns and against
// closed forms of aperture theory.
#include "antenna/exact_pi.h"
#include "pattern/feed_analysis.h"

#include "horn/phase_center.h"
#include "horn/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

PyramidDimensions aperture_of(const Horn& h)
{
    return PyramidDimensions{h.wavelength, h.H_wg, h.E_wg, h.H_aperture, h.E_aperture, h.axial_length};
}

double directivity_dBi(const Aperture& a, double wavelength)
{
    return 10 * std::log10(directivity(sample_pattern(a, wavelength)));
}

double menu_gain(Horn h)
{
    h.horn_angles();
    h.horn_calcgain();
    return h.horn_gain;
}

TEST(Directivity, WorkedHornAgreesWithTheMenusCorrectedGain)
{
    Horn h = wr90_20dB_horn();
    double menu = menu_gain(h);
    EXPECT_NEAR(menu, 20.02, 0.01);
    EXPECT_NEAR(directivity_dBi(PyramidAperture(aperture_of(h)), h.wavelength), menu, 0.3);
}

// Balanis, Antenna Theory, Example 13.6: the optimum pyramidal horn of
// 22.6 dBi at 11 GHz on WR-90 (0.9 x 0.4 inch), designed from scratch
// here: solve the design equation for chi = rho_e / lambda,
//   (sqrt(2 chi) - b)^2 (2 chi - 1) = (G0 / 2pi sqrt(3 / 2pi) / sqrt(chi) - a)^2 (G0^2 / (6 pi^3 chi) - 1),
// then rho_h = G0^2 / (8 pi^3 chi), a1 = sqrt(3 rho_h), b1 = sqrt(2 rho_e)
// and the axial length pe = (b1 - b) sqrt((rho_e / b1)^2 - 1/4), all in
// wavelengths (a and b the guide).
TEST(Directivity, BalanisExample13_6AgreesWithTheMenusCorrectedGain)
{
    double wavelength = 299792456.0 / (11000 * 1000.0);
    double a = 22.86 / wavelength, b = 10.16 / wavelength;
    double G0 = std::pow(10, 2.26);
    auto mismatch = [&](double chi) {
        double left = std::pow(std::sqrt(2 * chi) - b, 2) * (2 * chi - 1);
        double right = std::pow(G0 / (2 * M_PI) * std::sqrt(3 / (2 * M_PI)) / std::sqrt(chi) - a, 2)
                       * (G0 * G0 / (6 * M_PI * M_PI * M_PI * chi) - 1);
        return left - right;
    };
    double lo = 5, hi = 20;
    ASSERT_LT(mismatch(lo) * mismatch(hi), 0);
    for (int i = 0; i < 100; ++i)
        (mismatch(lo) * mismatch(0.5 * (lo + hi)) <= 0 ? hi : lo) = 0.5 * (lo + hi);
    double chi = 0.5 * (lo + hi);
    double rho_e = chi, rho_h = G0 * G0 / (8 * M_PI * M_PI * M_PI * chi);
    double a1 = std::sqrt(3 * rho_h), b1 = std::sqrt(2 * rho_e);
    double pe = (b1 - b) * std::sqrt(std::pow(rho_e / b1, 2) - 0.25);
    double ph = (a1 - a) * std::sqrt(std::pow(rho_h / a1, 2) - 0.25);
    // The example's own figures: chi near 11.1, a1 = 6.00, b1 = 4.72
    // wavelengths, and a horn that can be built (pe = ph).
    EXPECT_NEAR(chi, 11.12, 0.01);
    EXPECT_NEAR(a1, 6.002, 0.002);
    EXPECT_NEAR(b1, 4.715, 0.002);
    EXPECT_NEAR(pe, ph, 0.001);

    Horn h;
    h.freq = 11000;
    h.wavelength = wavelength;
    h.H_wg = 22.86;
    h.E_wg = 10.16;
    h.H_aperture = a1 * wavelength;
    h.E_aperture = b1 * wavelength;
    h.axial_length = pe * wavelength;
    double menu = menu_gain(h);
    EXPECT_NEAR(menu, 22.6, 0.3);
    double d = directivity_dBi(PyramidAperture(aperture_of(h)), wavelength);
    EXPECT_NEAR(d, menu, 0.3);
    EXPECT_NEAR(d, 22.6, 0.3);
}

// Large mouths of uniform phase reach their ideal aperture efficiencies:
// 8 / pi^2 for the TE10 cosine, 0.837 for TE11 in a circle (Silver,
// Microwave Antenna Theory and Design, 6.8; Balanis table 12.2).
TEST(Directivity, LargeUniformPhaseMouthsReachTheirApertureEfficiency)
{
    double wavelength = 10;
    PyramidDimensions rect{wavelength, 120, 90, 120, 90, 100};
    double ideal = 4 * M_PI * 120 * 90 / (wavelength * wavelength) * 8 / (M_PI * M_PI);
    EXPECT_NEAR(directivity_dBi(PyramidAperture(rect), wavelength), 10 * std::log10(ideal), 0.05);
    ConeDimensions circle{wavelength, 120, 120, 100, false};
    double te11 = 0.837 * std::pow(M_PI * 120 / wavelength, 2);
    EXPECT_NEAR(directivity_dBi(ConeAperture(circle), wavelength), 10 * std::log10(te11), 0.05);
}

// Half-power widths of large uniform-phase mouths: 0.886 lambda / B for
// the uniform E-plane, 1.189 lambda / A for the cosine H-plane (radians).
TEST(Beamwidth, LargeMouthsHaveTheLineSourceWidths)
{
    double wavelength = 10;
    PyramidDimensions h{wavelength, 200, 150, 200, 150, 100};
    FeedAnalysis a = analyse_feed(PyramidAperture(h), wavelength);
    EXPECT_NEAR(a.E.bw3, 0.886 * wavelength / 150, 0.01 * a.E.bw3);
    EXPECT_NEAR(a.H.bw3, 1.189 * wavelength / 200, 0.01 * a.H.bw3);
    // -10 dB: where sinc^2 falls to 0.1 (u = 2.319, width 2 u lambda / (pi B)).
    EXPECT_NEAR(a.E.bw10, 2 * 2.3186 * wavelength / (M_PI * 150), 0.01 * a.E.bw10);
}

// A beam whose axis is a dip (a ring of peak 20 degrees off it, the axis
// 5 dB down) is as wide as its peak ring spans, measured outwards from the
// peak: not the 2 degrees at which the dip itself passes -3 dB.
TEST(Beamwidth, MeasuredFromThePeakWhereTheAxisIsADip)
{
    const double step = exact_pi / 180;  // one degree
    std::vector<double> ring(181), plain(181);
    for (int i = 0; i <= 180; ++i) {
        double off = (i - 20) / 12.0;  // 0 dB at 20 degrees, falling as a Gaussian
        ring[i] = i <= 20 ? -5.0 * (20 - i) / 20.0 : -10 * off * off;
        plain[i] = -10 * (i / 30.0) * (i / 30.0);
    }
    // Beyond the peak: -3 dB at 20 + 12 sqrt(0.3) degrees, -10 dB at 32.
    EXPECT_NEAR(half_width(ring, step, 3) / step, 20 + 12 * std::sqrt(0.3), 0.05);
    EXPECT_NEAR(half_width(ring, step, 10) / step, 32, 0.05);
    // A beam with its peak on the axis is measured as it always was.
    EXPECT_NEAR(half_width(plain, step, 10) / step, 30, 1e-9);
    EXPECT_NEAR(half_width(plain, step, 3) / step, 30 * std::sqrt(0.3), 0.05);
}

// The phase centre fitted near the axis is the paraxial one of aperture
// theory, the Fresnel-integral formula of the menu's E_Phase_Center and
// H_Phase_Center when it is given the distance to the flare's apex.
TEST(PhaseCentre, NearTheAxisItIsTheParaxialFormulaAboutTheApex)
{
    Horn h = wr90_20dB_horn();
    PyramidDimensions p = aperture_of(h);
    FeedPattern f = sample_pattern(PyramidAperture(p), h.wavelength);
    double range = 1.5 * M_PI / 180;
    double rho_E = apex_distance(h.E_wg, h.E_aperture, h.axial_length) / h.wavelength;
    double rho_H = apex_distance(h.H_wg, h.H_aperture, h.axial_length) / h.wavelength;
    double lo, hi;
    double E = E_Phase_Center(h.E_aperture / h.wavelength, std::sqrt(rho_E / 2), rho_E, lo, hi);
    double H = H_Phase_Center(h.H_aperture / h.wavelength, std::sqrt(rho_H / 2), rho_H, lo, hi);
    EXPECT_NEAR(phase_centre(f.E, f.step(), range, h.wavelength) / h.wavelength, E, 0.03);
    EXPECT_NEAR(phase_centre(f.H, f.step(), range, h.wavelength) / h.wavelength, H, 0.03);
}

// A source moved along the axis moves its phase centre by as much; a flat
// mouth has its centre in the mouth.
class Moved : public Aperture {
public:
    Moved(const Aperture& a, double z, double wavelength) : a_(a), z_(z), k_(2 * M_PI / wavelength) {}
    void radiation(double s, const std::vector<double>& phi, std::vector<Radiation>& out) const override
    {
        a_.radiation(s, phi, out);
        Complex shift = std::polar(1.0, k_ * z_ * std::sqrt(1 - s * s));
        for (Radiation& r : out) {
            r.x *= shift;
            r.y *= shift;
        }
    }
    double extent() const override { return a_.extent(); }

private:
    const Aperture& a_;
    double z_, k_;
};

TEST(PhaseCentre, FollowsTheSourceAlongTheAxis)
{
    double wavelength = 28.9;
    ConeDimensions flat{wavelength, 60, 60, 10, false};
    ConeAperture mouth(flat);
    FeedAnalysis still = analyse_feed(mouth, wavelength);
    EXPECT_NEAR(still.E.phase_centre_mm, 0, 1e-9);
    EXPECT_NEAR(still.H.phase_centre_mm, 0, 1e-9);
    FeedAnalysis moved = analyse_feed(Moved(mouth, -37.0, wavelength), wavelength);
    // Every phase centre is mm behind the mouth.
    EXPECT_NEAR(moved.E.phase_centre_mm, 37.0, 1e-6);
    EXPECT_NEAR(moved.H.phase_centre_mm, 37.0, 1e-6);
    EXPECT_NEAR(moved.focus_mm, 37.0, 1e-6);
}

}  // namespace
