#include "console/screen.h"

#include "console/keyboard.h"

#include <fcntl.h>
#include <io.h>
#include <ostream>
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
