#include "console/number_format.h"

#include "console/console.h"
#include "console/output_file.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace {

std::string with_facet(double v, int digits, std::ios_base::fmtflags flags = {})
{
    std::ostringstream os;
    os.imbue(std::locale(std::locale::classic(), new GeneralNumbers));
    os.flags(flags);
    os.precision(digits);
    os << v;
    return os.str();
}

std::string printf_g(double v, int digits)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

}  // namespace

TEST(GeneralNumbers, WritesExactlyWhatPercentGWrites)
{
    const double values[] = {0.0, -0.0, 2.5, 100, 2e5, 1e-5, 0.000123456, 28.915, 150.4234, -3.63,
                             0.5, 1.5, 2.5e-300, 1e308, 123456789.0, 9.9995, 0.00099995, 20.02};
    for (double v : values)
        for (int digits : {0, 1, 2, 3, 4, 5, 6, 10, 17})
            EXPECT_EQ(with_facet(v, digits), printf_g(v, digits)) << v << " at " << digits;

    // Ties and near-ties in every decade, as the tasks produce them.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30), digits(1, 8);
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        int d = digits(rng);
        ASSERT_EQ(with_facet(v, d), printf_g(v, d)) << v << " at " << d;
    }
}

namespace {

std::string to_chars_g(double v, int digits)
{
    char buf[128];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr);
}

std::string fast_g(double v, int digits)
{
    char buf[general_text_room];
    return std::string(buf, general_text(buf, v, digits));
}

// `count` values of the kinds that try the fast path hardest, each at every
// digit setting from 0 to 17 (the menu's are 0 to 6 and its sticky setting;
// beyond 15 all go to to_chars): any bit pattern, decimals of 1 to 17
// digits in every decade, the neighbours of exact halves, and the values
// either side of the powers of ten.
void sweep(std::uint64_t count, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> kind(0, 3), decade(-30, 30), width(1, 17), side(-3, 3);
    for (std::uint64_t i = 0; i < count; ++i) {
        double v = 0;
        switch (kind(rng)) {
        case 0: {
            std::uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
            break;
        }
        case 1: {
            std::uint64_t digits = rng() % 100000000000000000ULL;
            v = static_cast<double>(digits % static_cast<std::uint64_t>(std::pow(10.0, width(rng))))
                * std::pow(10.0, decade(rng));
            break;
        }
        case 2: {
            int p = width(rng);
            double half = (static_cast<double>(rng() % 1000000) + 0.5) * std::pow(10.0, decade(rng) - p);
            v = half;
            for (int s = side(rng); s != 0; s += s > 0 ? -1 : 1)
                v = std::nextafter(v, s > 0 ? INFINITY : 0.0);
            break;
        }
        default: {
            v = std::pow(10.0, decade(rng));
            for (int s = side(rng) * 2; s != 0; s += s > 0 ? -1 : 1)
                v = std::nextafter(v, s > 0 ? INFINITY : 0.0);
            break;
        }
        }
        if (rng() & 1)
            v = -v;
        for (int digits = 0; digits <= 17; ++digits)
            ASSERT_EQ(fast_g(v, digits), to_chars_g(v, digits)) << std::hexfloat << v << " at " << digits;
    }
}

}  // namespace

// The fast text against the text every number had before it, to_chars's
// (which is %g's): a few million cases here; QUELMIR_NUMBER_SWEEP=N (CI
// gives it) sweeps N values more.
TEST(GeneralText, EqualsToCharsOverRandomValuesAtEveryDigitSetting)
{
    for (double v : {0.0, -0.0, 0.125, 0.375, 2.5, 1e15, 999999.5, 9.5, 0.95, 1e-5, 9.9999e-5, 1e22, 1e23,
                     5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 123456789012345678.0})
        for (int digits = 0; digits <= 40; ++digits)
            EXPECT_EQ(fast_g(v, digits), to_chars_g(v, digits)) << v << " at " << digits;
    EXPECT_EQ(fast_g(INFINITY, 6), "inf");
    EXPECT_EQ(fast_g(-NAN, 6), to_chars_g(-NAN, 6));
    sweep(150000, 1);
}

TEST(GeneralText, ManyMillionsMoreWhenAsked)
{
    const char* n = std::getenv("QUELMIR_NUMBER_SWEEP");
    if (!n)
        GTEST_SKIP() << "QUELMIR_NUMBER_SWEEP=N sweeps N values";
    sweep(std::strtoull(n, nullptr, 10), 2);
}

TEST(GeneralNumbers, LeavesOtherNotationsToTheStandardConversion)
{
    EXPECT_EQ(with_facet(1234.5, 0, std::ios_base::fixed), "1234");
    EXPECT_EQ(with_facet(2.0, 3, std::ios_base::showpoint), "2.00");
}

namespace {

bool writes_general_numbers(const std::locale& loc)
{
    return dynamic_cast<const GeneralNumbers*>(&std::use_facet<std::num_put<char>>(loc)) != nullptr;
}

}  // namespace

// The facet sits on the console's streams and on the files the dialogues
// open, and nowhere else: the global locale stays as it was, so a stream
// formats the same whether it was made before or after the console.
TEST(GeneralNumbers, OnTheConsoleAndItsFilesOnly)
{
    console();
    Dialogue d;
    EXPECT_TRUE(writes_general_numbers(d.out.getloc()));
    EXPECT_TRUE(writes_general_numbers(d.err.getloc()));
    EXPECT_TRUE(writes_general_numbers(console().out.getloc()));
    OutputFile file;
    std::string name = testing::TempDir() + "number_format_test.txt";
    ASSERT_TRUE(open_output(file, name));
    EXPECT_TRUE(writes_general_numbers(file.stream().getloc()));

    EXPECT_FALSE(writes_general_numbers(std::locale()));
    EXPECT_FALSE(writes_general_numbers(std::ostringstream().getloc()));
}
