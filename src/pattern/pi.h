// The one pi of the far-field code, at double precision: the horn menu's
// own constants are single precision on purpose and stay with the menu.
#pragma once

inline constexpr double pi = 3.14159265358979323846;
