// The units setting of the run: lengths are held in millimetres; typed
// lengths are multiplied by `metric` (mm per user unit) and shown lengths
// divided by it and followed by the `units` label. Starts metric.
#pragma once

extern const char* units;      // " mm.  " or " inches "
extern float metric;           // 1.0 or 25.4, single precision on purpose:
                               // every conversion uses 25.399999618530273
extern const char* unit_type;  // "Metric " or "English"

// Menu key U: shows the units in force and offers to switch them.
void english_units();
