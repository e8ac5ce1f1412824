// The two information screens (menu keys I and P). Each text goes to the
// console and, on request, to a plain text file holding exactly the same
// text; the calibration square the printing notes speak of is installed
// as share/quelmir/square.ps.
#pragma once

void info();
void postinfo();
