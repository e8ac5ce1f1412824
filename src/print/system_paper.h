// The paper that the operating system's own settings name, asked after
// PAPERSIZE. POSIX: the LC_PAPER locale (LC_ALL, LC_PAPER, then LANG),
// then the first word of /etc/papersize. Windows, which has neither: the
// user's locale's paper size. None when nothing names a paper.
#pragma once

#include "print/paper.h"

#include <optional>

std::optional<Paper> system_paper();
