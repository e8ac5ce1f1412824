// Menu keys whose tasks are not built yet: they answer like an unused key.
#include "shell/options.h"

#include "shell/console.h"

#include <ostream>

void newhorn() { console().out << "Huh?"; }

void oldhorn() { console().out << "Huh?"; }

void feedhorn() { console().out << "Huh?"; }
