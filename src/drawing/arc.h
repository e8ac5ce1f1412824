// Points on circular arcs, for the pen, the extents, the PDF, SVG and DXF
// writers and the sheet layout alike: angles in degrees, counterclockwise
// from the x axis, lengths in the page's millimetres. Each writer splits
// an arc by its own rule (quarter turns for Bezier curves and SVG arcs,
// chords to a tolerance for the sheets' ink test), but through this one
// function, so that all of them put the same point at the same angle.
#pragma once

#include "drawing/drawing.h"

#include <vector>

// The unit vector at `angle` degrees.
Point direction(double angle);

// The point of the circle around `centre` at `angle` degrees.
Point on_circle(const Point& centre, double radius, double angle);

// The point of an arc's circle at `angle` degrees.
Point on_arc(const PathPiece& arc, double angle);

// The end angle of an arc as PostScript sweeps it from a1: a2 moved by
// whole turns until it lies on the drawing side of the start.
double swept_end(const PathPiece& arc);

// How an arc is split into equal pieces: each of at most `max_step`
// degrees and, with a tolerance, small enough that its chord stays within
// `tolerance` mm of the arc. An arc that would take more than
// `max_pieces` pieces is not followed at all.
struct ArcSplit {
    double max_step = 90;
    double tolerance = 0;
    double max_pieces = 100000;
};

// A quarter turn at most: one Bezier curve or SVG arc command each, so
// that no SVG arc's large-arc flag is ever in doubt.
inline constexpr ArcSplit quarter_turns{90, 0, 100000};

// The angles from a1 to a2 (either way round) that split an arc of the
// given radius under `rule`: a1 first, a2 last, at least one piece; empty
// when the arc takes too many pieces or an angle is not a number.
std::vector<double> split_arc(double a1, double a2, double radius, const ArcSplit& rule);
