#include "console/number_format.h"

#include "console/console.h"
#include "console/output_file.h"
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include <cstdio>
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
