#include "app/command_line.h"

#include <iostream>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// A program started with standard input, output or error closed would
// hand that descriptor to the first file it opens, and the console would
// then write into the template or plot. Such a descriptor gets /dev/null.
static void open_closed_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got >= 0 && got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
    }
}
#else
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

// A descriptor with no handle behind it: never opened (-1), or the
// program started without one (-2).
static bool closed_descriptor(int fd)
{
    std::intptr_t h = ::_get_osfhandle(fd);
    return h == -1 || h == -2 || h == 0;
}

// The same on Windows, where the C library's descriptors stand for the
// handles the program was started with, and NUL is the empty device.
static void open_closed_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (!closed_descriptor(fd))
            continue;
        int got = ::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (got >= 0 && got != fd) {
            ::_dup2(got, fd);
            ::_close(got);
        }
    }
    // A stream that started without a descriptor has none to write through
    // until it is opened again.
    for (FILE* f : {stdout, stderr})
        if (::_fileno(f) < 0)
            std::freopen("NUL", "w", f);
}
#endif

int main(int argc, char* argv[])
{
    open_closed_standard_descriptors();
    std::ios::sync_with_stdio(false);
    return run_command_line(argc, argv);
}
