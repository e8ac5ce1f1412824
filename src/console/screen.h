// The console screen as a terminal or a Windows console: the one screen
// call the menu makes, and how the console's text is set up before it. Write it only when standard output is a terminal; a
// file or pipe gets plain text. One source per platform implements this
// header.
#pragma once

#include <iosfwd>

// Clears the screen and puts the cursor at the top left corner (column 1,
// row 1): on a terminal with the control sequences of an ANSI terminal,
// written to `screen`; on a Windows console through its own calls, after
// `screen` has been flushed.
void clear_screen(std::ostream& screen);

// Before the first byte in or out: standard input, output and error that
// are not a console carry bytes as they are, so that a piped session is
// the same transcript on every platform (a Windows program would otherwise
// turn LF into CR LF and stop at a Ctrl+Z byte).
void binary_standard_streams();

// Before the first byte in or out: a Windows console window reads and
// shows UTF-8 while the program runs, as a terminal does, so that a name
// or a description typed there is the bytes that a UTF-8 answer file
// gives. Its input and output code pages are put back on every way out
// (the end of the program, Ctrl+C, Ctrl+Break, closing the window), as
// the console mode is. Nothing to do elsewhere.
void utf8_console();
