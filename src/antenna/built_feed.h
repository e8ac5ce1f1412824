// A feed as it is built: its kind, the guide that feeds it, its mouth and
// its length, a cone's straight output section, and a choke feed's ring.
// Lengths in mm. The one record of a feed's dimensions: a template is
// read into it once (postscript/template_reader.h), the feed command's
// chosen feed is one, and the pattern, simulate and feed commands and the
// menu's template writers take their dimensions from it.
#pragma once

enum class FeedKind { pyramidal, conical, dual_mode, open_guide, choke, scalar };

struct BuiltFeed {
    FeedKind kind = FeedKind::pyramidal;
    double freq = 0;  // MHz, the frequency it was designed for
    // Pyramidal: the feeding rectangular guide's inside and the mouth.
    double H_wg = 0, E_wg = 0, H_aperture = 0, E_aperture = 0;
    // Round (conical, dual-mode, open guide, choke): the guide's and the
    // mouth's inside diameters.
    double guide_dia = 0, mouth_dia = 0;
    double axial_length = 0;     // of the flare, guide to mouth (to a cone's wide end)
    double straight_length = 0;  // a cone's straight section after the flare (the dual-mode feed's phasing), 0 for none
    // A choke feed: the guide of guide_dia ends in its mouth, a ring round
    // it, its opening `ring_setback` behind the mouth and `ring_depth`
    // deep to the back plate, its outer wall's inside `ring_inside_dia`.
    double ring_inside_dia = 0, ring_depth = 0, ring_setback = 0;
    // A scalar feed: the guide, a cone `axial_length` long to mouth_dia
    // (none when that is the guide's), and `ring_count` rings around the
    // mouth, each `ring_gap` wide between walls `ring_wall` thick, with
    // the choke's depth and set-back.
    int ring_count = 0;
    double ring_gap = 0, ring_wall = 0;
    // To come beside these: the launcher that excites the guide, and a
    // scalar feed's rings.

    bool pyramidal() const { return kind == FeedKind::pyramidal; }
    bool choke() const { return kind == FeedKind::choke; }
    bool scalar() const { return kind == FeedKind::scalar; }
};
