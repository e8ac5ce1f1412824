// The program-wide constants. These exact values, not the more precise
// physical ones, are what every result rests on.
#pragma once

inline constexpr double c = 299792456.0;   // speed of light, m/s (456, not 458)
inline constexpr double pi = 3.1415927;    // seven decimals, as in every formula
inline constexpr double crad = 57.29578;   // degrees per radian

