// The program shell: start-up, the menu and its dispatch, and the pause
// after every option. run_program is the whole program; it returns the
// exit status (0 after Q, Ctrl+C or the end of input at the menu, 1 when
// the input ends inside a task).
#pragma once

struct CompanionOptions;  // companions/companions.h

void menu();
// The templates that the run writes get the companions that `options` asks for.
int run_program(const CompanionOptions& options);
