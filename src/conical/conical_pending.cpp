// Menu keys whose tasks are not built yet: they answer like an unused key.
#include "shell/options.h"

#include "shell/console.h"

#include <ostream>

void conhorn() { console().out << "Huh?"; }

void con_opt() { console().out << "Huh?"; }

void imu_horn() { console().out << "Huh?"; }
