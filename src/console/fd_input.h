// Standard input as a stream buffer read straight from its descriptor, so
// that the console knows exactly what has been typed ahead and the menu
// keyboard can read the same descriptor without losing anything.
#pragma once

#include <streambuf>

class FdInput : public std::streambuf {
public:
    explicit FdInput(int fd) : fd_(fd) { setg(buffer_, buffer_, buffer_); }

protected:
    int_type underflow() override;
    std::streamsize showmanyc() override { return 0; }

private:
    int fd_;
    char buffer_[65536];
};
