// The radiation integrals of the horn mouths against a direct numerical
// integration of the same mouth field over the mouth: for the pyramidal
// horn a different method from its closed Fresnel form, for the conical
// horn a two-dimensional sum of the mode's field in place of the Bessel
// identities that reduce it to one dimension.
#include "pattern/horn_aperture.h"

#include "pattern/feed_pattern.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double wavelength_10368 = 299792456.0 / (10368 * 1000.0);

// The optimum 20 dB horn on WR-90 at 10368 MHz, mm.
PyramidDimensions horn_20dB()
{
    return PyramidDimensions{wavelength_10368, 22.86, 10.16, 135.17839520313333, 100.13321552694133, 150.35886516388183};
}

// F_y by Simpson's rule over the mouth in x and y together, n x n
// intervals, from the field's definition: cos(pi x / A) across the
// H-plane and the phase about each flare's apex.
Complex direct_pyramidal(const PyramidDimensions& h, double theta, double phi, int n)
{
    double k = 2 * M_PI / h.wavelength;
    double rho_H = h.axial_length * h.H_aperture / (h.H_aperture - h.H_wg);
    double rho_E = h.axial_length * h.E_aperture / (h.E_aperture - h.E_wg);
    double kx = k * std::sin(theta) * std::cos(phi), ky = k * std::sin(theta) * std::sin(phi);
    double dx = h.H_aperture / n, dy = h.E_aperture / n;
    auto weight = [n](int i) { return (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0); };
    Complex sum = 0;
    for (int i = 0; i <= n; ++i) {
        double x = -h.H_aperture / 2 + i * dx;
        for (int j = 0; j <= n; ++j) {
            double y = -h.E_aperture / 2 + j * dy;
            double phase = -k * (x * x / (2 * rho_H) + y * y / (2 * rho_E)) + kx * x + ky * y;
            sum += weight(i) * weight(j) * std::cos(M_PI * x / h.H_aperture) * std::polar(1.0, phase);
        }
    }
    return sum * (dx / 3) * (dy / 3);
}

TEST(PyramidAperture, ClosedFormAgreesWithNumericalIntegration)
{
    PyramidDimensions h = horn_20dB();
    PyramidAperture a(h);
    double on_axis = std::abs(a.Fy(0, 0));
    double k = 2 * M_PI / h.wavelength;
    struct Case {
        double theta_deg, phi_deg;
    };
    for (Case c : {Case{0, 0}, Case{8, 0}, Case{8, 90}, Case{25, 90}, Case{33, 45}, Case{60, 20}, Case{89, 70}}) {
        double t = c.theta_deg * M_PI / 180, p = c.phi_deg * M_PI / 180;
        Complex closed = a.Fy(k * std::sin(t) * std::cos(p), k * std::sin(t) * std::sin(p));
        Complex direct = direct_pyramidal(h, t, p, 600);
        EXPECT_LT(std::abs(closed - direct), 1e-5 * on_axis) << c.theta_deg << " " << c.phi_deg;
    }
}

// With no flare the mouth is the guide's own: the closed forms of the
// cosine and uniform distributions (Balanis eq. 12-37 and its cosine
// companion) without any Fresnel integral.
TEST(PyramidAperture, OpenGuideIsTheUniformPhaseAperture)
{
    PyramidDimensions h{wavelength_10368, 22.86, 10.16, 22.86, 10.16, 40};
    PyramidAperture a(h);
    double A = h.H_aperture, B = h.E_aperture;
    for (double u : {0.0, 0.03, 0.1, 0.2}) {
        double X = u * A / 2, Y = u * B / 2;
        double cosine = M_PI * A / 2 * std::cos(X) / (M_PI * M_PI / 4 - X * X);
        double uniform = B * (Y == 0 ? 1 : std::sin(Y) / Y);
        EXPECT_NEAR(std::abs(a.Fy(u, 0)), cosine * B, 1e-9 * A * B) << u;
        EXPECT_NEAR(std::abs(a.Fy(0, u)), 2 * A / M_PI * uniform, 1e-9 * A * B) << u;
    }
}

// TE11 (and TM11) mouth fields written out in polar form, summed over a
// polar grid: E = (J1(kc r)/r sin phi) r^ + kc J1'(kc r) cos phi phi^ for
// TE11 and kc' J1'(kc' r) sin phi r^ + J1(kc' r)/r cos phi phi^ for TM11,
// alpha TM11's amplitude and phase. At the end of a straight section the
// mouth's phase is flat.
Radiation direct_conical(const ConeDimensions& h, Complex alpha, double theta, double phi)
{
    double a = h.mouth_dia / 2, k = 2 * M_PI / h.wavelength;
    double R = h.straight_length > 0 ? INFINITY : h.axial_length * h.mouth_dia / (h.mouth_dia - h.guide_dia);
    double kte = chi_TE11 / a, ktm = chi_TM11 / a;
    auto dJ1 = [](double x) { return std::cyl_bessel_j(0.0, x) - std::cyl_bessel_j(1.0, x) / x; };
    auto J1r = [](double kc, double r) { return std::cyl_bessel_j(1.0, kc * r) / r; };
    const int nr = 300, np = 360;
    Radiation sum{0, 0};
    for (int i = 0; i < nr; ++i) {
        double r = (i + 0.5) * a / nr;
        // Radial parts of the field on this ring: E_r = radial sin(phi),
        // E_phi = azimuthal cos(phi).
        Complex radial = J1r(kte, r) + alpha * ktm * dJ1(ktm * r);
        Complex azimuthal = kte * dJ1(kte * r) + alpha * J1r(ktm, r);
        for (int j = 0; j < np; ++j) {
            double p = (j + 0.5) * 2 * M_PI / np;
            Complex Er = radial * std::sin(p), Ep = azimuthal * std::cos(p);
            Complex Ex = Er * std::cos(p) - Ep * std::sin(p), Ey = Er * std::sin(p) + Ep * std::cos(p);
            Complex w = std::polar(r, -k * r * r / (2 * R) + k * std::sin(theta) * r * std::cos(phi - p));
            sum.x += Ex * w;
            sum.y += Ey * w;
        }
    }
    double cell = (a / nr) * (2 * M_PI / np);
    return Radiation{sum.x * cell, sum.y * cell};
}

TEST(ConeAperture, BesselReductionAgreesWithATwoDimensionalSum)
{
    double wavelength = 30;
    // The last: a straight section 37 mm long after the cone, which
    // leaves TM11 out of phase at its flat mouth.
    for (int kind : {0, 1, 2}) {
        bool dual = kind > 0;
        ConeDimensions h{wavelength, 20, 100, 150, dual, kind == 2 ? 37.0 : 0.0};
        ConeAperture c(h);
        if (kind == 2) {
            EXPECT_GT(std::fabs(c.tm11_phase()), 0.3);
        }
        Complex alpha = std::polar(c.tm11_amplitude(), c.tm11_phase());
        std::vector<double> phis = {0, 0.3, M_PI / 4, M_PI / 2};
        std::vector<Radiation> F, axis;
        c.radiation(0, {0}, axis);
        double scale = std::abs(axis[0].y);
        for (double theta_deg : {0.0, 10.0, 30.0, 70.0}) {
            double t = theta_deg * M_PI / 180;
            c.radiation(std::sin(t), phis, F);
            for (std::size_t j = 0; j < phis.size(); ++j) {
                Radiation d = direct_conical(h, alpha, t, phis[j]);
                EXPECT_LT(std::abs(F[j].y - d.y), 2e-4 * scale) << dual << " " << theta_deg << " " << phis[j];
                EXPECT_LT(std::abs(F[j].x - d.x), 2e-4 * scale) << dual << " " << theta_deg << " " << phis[j];
            }
        }
    }
}

// Each mode's power is |E|^2 over the mouth divided by its wave impedance,
// eta k / beta for TE11 and eta beta / k for TM11: summed here on a polar
// grid from the fields written out as above.
TEST(ConeAperture, Tm11PowerShareWeighsEachModeByItsWaveImpedance)
{
    ConeDimensions h{wavelength_10368, 22, 40.8, 15.2, true, 53.3};
    ConeAperture c(h);
    double a = h.mouth_dia / 2, k = 2 * M_PI / h.wavelength;
    double kte = chi_TE11 / a, ktm = chi_TM11 / a;
    auto dJ1 = [](double x) { return std::cyl_bessel_j(0.0, x) - std::cyl_bessel_j(1.0, x) / x; };
    double te = 0, tm = 0;
    const int nr = 400;
    for (int i = 0; i < nr; ++i) {
        double r = (i + 0.5) * a / nr;
        // Over phi, sin^2 and cos^2 each give pi.
        double te_r = std::cyl_bessel_j(1.0, kte * r) / r, te_p = kte * dJ1(kte * r);
        double tm_r = ktm * dJ1(ktm * r), tm_p = std::cyl_bessel_j(1.0, ktm * r) / r;
        te += M_PI * (te_r * te_r + te_p * te_p) * r;
        tm += M_PI * (tm_r * tm_r + tm_p * tm_p) * r;
    }
    double beta_te = std::sqrt(k * k - kte * kte), beta_tm = std::sqrt(k * k - ktm * ktm);
    double p_te = te * beta_te / k;
    double p_tm = std::norm(c.tm11_amplitude()) * tm * k / beta_tm;
    EXPECT_NEAR(c.tm11_power_share(), p_tm / (p_te + p_tm), 1e-4);
    // Near its cutoff TM11 carries more than its share of |E|^2.
    EXPECT_GT(c.tm11_power_share(), 1.5 * (std::norm(c.tm11_amplitude()) * tm) / (te + std::norm(c.tm11_amplitude()) * tm));
}

// A cone far shorter than its mouth once asked for nodes by the trillion.
TEST(ConeAperture, QuadratureIsCappedForAnyFlare)
{
    ConeDimensions h{wavelength_10368, 22, 40, 1e-12, false};
    ConeAperture c(h);
    Complex e, hh;
    c.planes(0.5, e, hh);
    EXPECT_TRUE(std::isfinite(std::abs(e)) && std::isfinite(std::abs(hh)));
}

TEST(ConeAperture, QuadratureHasConverged)
{
    ConeDimensions h{wavelength_10368, 20, 300, 200, true};
    ConeAperture chosen(h), many(h, 600);
    Complex e0, h0;
    chosen.planes(0, e0, h0);
    for (double s : {0.05, 0.3, 0.7, 1.0}) {
        Complex e1, h1, e2, h2;
        chosen.planes(s, e1, h1);
        many.planes(s, e2, h2);
        EXPECT_LT(std::abs(e1 - e2), 1e-6 * std::abs(e0)) << s;
        EXPECT_LT(std::abs(h1 - h2), 1e-6 * std::abs(e0)) << s;
    }
}

// The dual-mode feed's point: E- and H-plane patterns alike down to -15 dB.
TEST(ConeAperture, DualModeBeamsAgreeWithin1dBTo15dBDown)
{
    struct Case {
        double wavelength, guide, mouth, length;
    };
    // A W2IMU mouth at 10 GHz (23 to 40 mm over 12.8 mm), a wider one with a
    // longer flare, and a 3-wavelength mouth at 10368 MHz.
    for (Case c : {Case{29.979, 23, 40, 12.8}, Case{28.915, 20, 60, 80}, Case{28.915, 22, 87, 200}}) {
        FeedPattern p = sample_pattern(ConeAperture(ConeDimensions{c.wavelength, c.guide, c.mouth, c.length, true}),
                                       c.wavelength);
        double peak = peak_power(p);
        std::vector<double> E = cut_dB(p.E, peak), H = cut_dB(p.H, peak);
        int compared = 0;
        for (std::size_t i = 0; i < E.size() && (E[i] > -15 || H[i] > -15); ++i, ++compared)
            EXPECT_NEAR(E[i], H[i], 1.0) << c.mouth << " mm at " << p.theta(i) * 180 / M_PI << " degrees";
        EXPECT_GT(compared, 40);
        // TE11 alone beams narrower in the E-plane.
        FeedPattern te = sample_pattern(ConeAperture(ConeDimensions{c.wavelength, c.guide, c.mouth, c.length, false}),
                                        c.wavelength);
        double te_peak = peak_power(te);
        EXPECT_LT(half_width(cut_dB(te.E, te_peak), te.step(), 10), half_width(cut_dB(te.H, te_peak), te.step(), 10) - 0.05);
    }
}

}  // namespace
