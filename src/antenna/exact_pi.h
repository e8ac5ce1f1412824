// Pi to double precision, under a name of its own beside the program's
// seven-decimal `pi` (antenna/constants.h): the far-field, Fresnel and
// dish integrals need its every digit, the menu's formulas the seven.
#pragma once

inline constexpr double exact_pi = 3.14159265358979323846;
