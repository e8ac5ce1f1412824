// Menu keys whose tasks are not built yet: they answer like an unused key.
#include "shell/options.h"

#include "shell/console.h"

#include <ostream>

void pdish() { console().out << "Huh?"; }
