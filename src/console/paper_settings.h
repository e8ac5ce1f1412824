// What the operating system's own settings say of the paper, as they
// stand; print/system_paper.h makes a paper of them. One source per
// platform reads them.
#pragma once

#include <optional>
#include <string>

struct PaperSettings {
    // PAPERSIZE, on every system; none when it is unset.
    std::optional<std::string> papersize;
    // POSIX: the locale that names the paper (LC_ALL, LC_PAPER, then LANG,
    // the first that is set), and the start of /etc/papersize when it can
    // be read.
    std::string locale;
    std::optional<std::string> papersize_file;
    // Windows: the paper of the user's regional format as a DMPAPER
    // number (1 letter, 5 legal, 9 A4); 0 when none is given.
    int windows_paper = 0;
};

PaperSettings paper_settings();
