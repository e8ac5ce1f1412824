// The launcher's drilling page as its PDF sums it up beside the page: the
// probe a builder cuts, a top hat's disc with it, so that the note alone
// never reads as a plain pin of the top-hat probe's length.
#include "launchers/launcher_design.h"
#include "launchers/launcher_table.h"
#include "launchers/launcher_template.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(LauncherTemplate, ThePagesNoteNamesTheProbeAsBuilt)
{
    LauncherGuide wr90;
    wr90.family = GuideFamily::rectangular;
    wr90.a = 22.86;
    wr90.b = 10.16;
    for (bool hat : {false, true}) {
        SCOPED_TRACE(hat ? "top hat" : "plain pin");
        LauncherConnector sma;
        sma.name = "sma";
        sma.top_hat = hat;
        Launcher l;
        ASSERT_FALSE(design_launcher(shipped_launcher_tables(), wr90, 10368, sma, l));
        ASSERT_EQ(static_cast<bool>(l.disc), hat);
        std::ostringstream ps;
        Drawing d = write_launcher_template(ps, l, wr90, 10368, "WR-90");
        ASSERT_FALSE(d.pages.empty());
        ASSERT_FALSE(d.pages.front().notes.empty());
        const std::string& note = d.pages.front().notes.front();
        std::ostringstream probe;
        probe.setf(std::ios::fixed);
        probe.precision(2);
        probe << "probe " << l.probe_length << " mm long from the inside wall";
        EXPECT_NE(note.find(probe.str()), std::string::npos) << note;
        EXPECT_EQ(note.find("disc") != std::string::npos, hat) << note;
        if (hat) {
            std::ostringstream disc;
            disc.setf(std::ios::fixed);
            disc.precision(2);
            disc << "disc " << *l.disc << " mm across";
            EXPECT_NE(note.find(disc.str()), std::string::npos) << note;
        }
    }
}
