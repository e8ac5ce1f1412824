// The program shell: start-up, the menu and its dispatch, and the pause
// after every option. run_program is the whole program; it returns the
// exit status (0 after Q, Ctrl+C or the end of input at the menu, 1 when
// the input ends inside a task).
#pragma once

void menu();
int run_program();
