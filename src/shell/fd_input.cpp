/*
 * Feeds a stream from a file descriptor one buffer at a time; a read interrupted by a signal is
 * retried, and a read error ends the input like end of file.
 */
#include "shell/fd_input.h"

#include <cerrno>
#include <unistd.h>

FdInput::int_type FdInput::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    ssize_t n;
    do
        n = ::read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
}
