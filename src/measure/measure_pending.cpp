// Menu keys whose tasks are not built yet: they answer like an unused key.
#include "shell/options.h"

#include "shell/console.h"

#include <ostream>

void range() { console().out << "Huh?"; }

void nf_corr() { console().out << "Huh?"; }

void noise_sky_ground() { console().out << "Huh?"; }
