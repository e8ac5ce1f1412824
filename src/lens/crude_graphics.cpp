// The text sketch of the data file: single- and double-curved lenses in
// the H- and E-planes, the horn and the radius of curvature.
#include "lens/lens.h"

#include <ostream>

// Reads no member, so the same picture appears whatever lens was computed. mlens appends it to the
// saved file after write_data and leaves it out of the console listing. No number is formatted, so
// the precision write_data leaves on the stream has no effect here.
void Lens::crude_graphics(std::ostream& ostrm) const
{
    // The adjacent literals join into one string, so each row must carry its own line break. A
    // doubled backslash prints as one character: the LENS row holds two such pairs and comes out
    // two columns narrower than it looks here, so line up the slanted edges by the printed text.
    ostrm << "\n\n\n       ****** UNBELIEVABLY CRUDE GRAPHICS ******\n\n"
          << "               Single Curve        Double Curve \n\n"
          << "                       -----------         -------------\n"
          << "                        ----------          ----------- \n"
          << "        __               ---------    ^      --------- \n"
          << "       |  |               --------    |       -------  \n"
          << "       |  |    <          --------   H|       ---+---  \n"
          << "       |  |    horn       --------    |       -------  \n"
          << "        --               ---------           --------- \n"
          << "       waveguide        ----------          -----------\n"
          << "                       -----------         -------------\n"
          << "                                                 +\n"
          << "                                    centerline   + \n"
          << "                                                 +\n"
          << "                       -----------         -------------\n"
          << "                        \\  LENS  |         \\   LENS    /\n"
          << "       waveguide         \\ PLATE |    ^     \\  PLATE  /\n"
          << "        _____             \\      |    |      \\       / \n"
          << "       |     | <           )<--->|   E|       )<-+->(  \n"
          << "        -----  horn       / min. |    |      /  min. \\ \n"
          << "                      -->/ thick.|       -->/  thick. \\ \n"
          << "                     /  /        |      /  /           \\ \n"
          << "                    /  -----------     /   -------------\n"
          << "                   /                  /                 \n"
          << "                   Radius of curvature            \n\n\n";
}
