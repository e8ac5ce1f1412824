/*
 * Keeps the units setting in three globals that must change together, and switches them when the
 * user agrees.
 */
#include "shell/units.h"

#include "shell/console.h"

#include <ostream>

const char* units = " mm.  ";
float metric = 1.0f;
const char* unit_type = "Metric ";

void english_units()
{
    Console& con = console();
    con.out << " \n\nCurrently using " << unit_type << " units for dimensions\n";
    if (!con.ask_yes(" \n\nChange to alternate units(Yes or No) "))
        return;
    // Exact comparison works because this function stores only the literals 1.0f and 25.4f.
    if (metric == 1.0f) {
        metric = 25.4f;
        units = " inches ";
        unit_type = "English";
    } else {
        metric = 1.0f;
        units = " mm.  ";
        unit_type = "Metric ";
    }
}
