#include "console/screen.h"

#include <ostream>

void clear_screen(std::ostream& screen) { screen << "\033[H\033[2J"; }

// A POSIX stream carries bytes as they are.
void binary_standard_streams() {}

void utf8_console() {}
