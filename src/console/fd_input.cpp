/*
 * Refills a spent buffer with a single read; a count of zero or below ends the input.
 */
#include "console/fd_input.h"

#include "console/keyboard.h"

FdInput::int_type FdInput::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    long n = read_input(fd_, buffer_, sizeof buffer_);
    if (n <= 0)
        return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
}
