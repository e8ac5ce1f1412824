#include "shell/menu.h"

#include <iostream>

int main()
{
    std::ios::sync_with_stdio(false);
    return run_program();
}
