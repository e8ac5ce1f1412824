#include "console/files.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

const NameStyle native_names = NameStyle::posix;

bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

bool is_directory(const std::string& path)
{
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool replace_file(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool writable(const std::string& path)
{
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && (s.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}
