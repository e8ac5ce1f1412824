// The console screen as a terminal: the one screen call the menu makes.
// Write it only when standard output is a terminal; a file or pipe gets
// plain text.
#pragma once

#include <iosfwd>

// Clears the screen and puts the cursor at the top left corner (column 1,
// row 1), with the control sequences of an ANSI terminal.
void clear_screen(std::ostream& screen);
