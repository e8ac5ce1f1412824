// The template `feed -o` writes for the chosen kind: the open waveguide,
// a plain tube, has none, and says so with a failure rather than writing
// nothing with success.
#include "feeds/feed_templates.h"

#include "console/console.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

TEST(FeedTemplates, TheOpenWaveguideHasNoTemplateAndSaysSoAsAFailure)
{
    TempFolder folder("feed_open_template");
    Candidate open;
    open.kind = FeedKind::open_guide;
    open.wavelength = 28.9;
    open.cone.guide_dia = open.cone.mouth_dia = 21.7;
    std::istringstream in;
    std::ostringstream out, err;
    bool written = true;
    {
        ConsoleScope scope(in, out, err);
        written = write_feed_template(open, 10368, folder.path + "/open.PS", "an open guide", CompanionOptions{},
                                      UnitSystem::millimetres);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "quelmir feed: no template for the open waveguide, a plain tube: cut it to the report's "
                         "inside diameter\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/open.PS"));
}

}  // namespace
