#include "shell/command_line.h"

#include <iostream>

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    return run_command_line(argc, argv);
}
