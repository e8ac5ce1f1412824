#include "console/screen.h"

#include "console/keyboard.h"

#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <windows.h>

namespace {

// Consoles older than Windows 10 take no control sequences: the window's
// buffer is blanked and the cursor put home through the console's calls.
void blank_buffer(HANDLE out)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(out, &info))
        return;
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    COORD home{0, 0};
    DWORD done = 0;
    ::FillConsoleOutputCharacterA(out, ' ', cells, home, &done);
    ::FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &done);
    ::SetConsoleCursorPosition(out, home);
}

// The console's code pages from before the program set them, kept for the
// console event handler, which the system runs on a thread of its own.
UINT saved_input_page = 0;
UINT saved_output_page = 0;
volatile LONG pages_set = 0;

void restore_code_pages()
{
    if (::InterlockedExchange(&pages_set, 0)) {
        ::SetConsoleCP(saved_input_page);
        ::SetConsoleOutputCP(saved_output_page);
    }
}

// At the end the text still buffered goes out in UTF-8 first.
void restore_code_pages_at_exit()
{
    std::cout.flush();
    std::cerr.flush();
    restore_code_pages();
}

// Ctrl+C, Ctrl+Break, closing the window: the code pages go back, then
// the next handler (the keyboard's, the system's) has the event.
BOOL WINAPI on_console_event(DWORD)
{
    restore_code_pages();
    return FALSE;
}

}  // namespace

void clear_screen(std::ostream& screen)
{
    screen.flush();
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!::GetConsoleMode(out, &mode))
        return;
    // The same sequences as on a terminal where the console takes them,
    // with its mode put back at once.
    const DWORD virtual_terminal = 0x0004;
    if (::SetConsoleMode(out, mode | virtual_terminal)) {
        screen << "\033[H\033[2J";
        screen.flush();
        ::SetConsoleMode(out, mode);
        return;
    }
    blank_buffer(out);
}

void binary_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (!is_terminal(fd))
            ::_setmode(fd, _O_BINARY);
}

void utf8_console()
{
    UINT input_page = ::GetConsoleCP();
    UINT output_page = ::GetConsoleOutputCP();
    if (input_page == 0 || output_page == 0)
        return;  // no console window
    saved_input_page = input_page;
    saved_output_page = output_page;
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
    std::atexit(restore_code_pages_at_exit);
    ::InterlockedExchange(&pages_set, 1);
    ::SetConsoleCP(CP_UTF8);
    ::SetConsoleOutputCP(CP_UTF8);
    // The C library would translate text for a console from its own code
    // page; the bytes are UTF-8 already and go to the console as they are,
    // which starts a new line at an LF by itself.
    for (int fd = 1; fd <= 2; ++fd)
        if (is_terminal(fd))
            ::_setmode(fd, _O_BINARY);
}
