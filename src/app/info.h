// The information screens: the program summary (menu key I) and the notes
// on printing the templates (P).
#pragma once

void info();
void postinfo();
