// The lines of an FDTD mesh along one axis: every face of metal that the
// model puts there is a line itself, and the gaps between them are split
// into equal cells no larger than the cell asked for. Lengths in mm. Pure
// computation.
#pragma once

#include <vector>

// `fixed` in any order, duplicates allowed; `cell` > 0. The lines come out
// ascending, each fixed line exactly as given (the engine places a plane
// such as a port's only on a line that equals its coordinate).
std::vector<double> mesh_lines(std::vector<double> fixed, double cell);

// True when `value` is one of `lines` to within a millionth of a mm.
bool on_line(const std::vector<double>& lines, double value);

// The number of cells between a and b (a <= b) on `lines`.
int cells_between(const std::vector<double>& lines, double a, double b);
