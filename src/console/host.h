// The system the program was built for, for the texts that tell the user
// which commands, paths and files work there (the usage, the printing
// notes). The texts take it as a value, so both systems' texts can be
// built and checked anywhere. One source per platform defines it.
#pragma once

enum class Host { posix, windows };

extern const Host this_host;
