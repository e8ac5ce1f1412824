#include "shell/command_line.h"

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
#endif

int main(int argc, char* argv[])
{
#ifndef _WIN32
    open_closed_standard_descriptors();
#endif
    std::ios::sync_with_stdio(false);
    return run_command_line(argc, argv);
}
