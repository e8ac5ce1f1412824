/*
 * Prepares the standard streams, then returns run_command_line's result as the exit status.
 */
#include "app/command_line.h"
#include "console/files.h"

#include <iostream>

int main(int argc, char* argv[])
{
    open_closed_standard_descriptors();
    std::ios::sync_with_stdio(false);
    return run_command_line(argc, argv);
}
