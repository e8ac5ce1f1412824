// The cache's names and entries: the name follows every byte of the
// driver, and an entry is the results only under its own version and an
// unbroken checksum.
#include "fullwave/result_cache.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultCache, KeyFollowsTheDriversText)
{
    std::string k = cache_key("MODEL = {'f0': 1.0368e10}");
    // The key is 32 lower-case hex digits whatever the text holds, so quotes, braces or spaces in
    // the driver never reach a name made from it.
    EXPECT_EQ(k.size(), 32u);
    EXPECT_EQ(k.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(k, cache_key("MODEL = {'f0': 1.0368e10}"));
    // One trailing space is enough to change the key: the text is not trimmed before it is hashed.
    EXPECT_NE(k, cache_key("MODEL = {'f0': 1.0368e10} "));
    EXPECT_NE(k, cache_key("MODEL = {'f0': 1.0369e10}"));
}

TEST(ResultCache, AnEntryIsItsResultsOnlyUnderItsVersionAndChecksum)
{
    const std::string results = "# quelmir full-wave results 1\ncells 1000\nfield 0 0 1 0 0 0\n";
    const std::string entry = cache_entry(results);
    std::string read;
    Status unread = entry_results(entry, read);
    ASSERT_FALSE(unread) << unread->reason;
    EXPECT_EQ(read, results);
    // A search backwards from position 0 can match only at the very start, so 0 means that the
    // first line opens with this prefix.
    EXPECT_EQ(entry.substr(0, entry.find('\n')).rfind(std::string("# quelmir simulate cache entry: version ")
                                                          + QUELMIR_VERSION + ", checksum ",
                                                      0),
              0u);

    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"a field tripled", [&] {
             std::string t = entry;
             // Both strings are 11 characters long and the line still reads as a field, so neither
             // length nor form betrays the change.
             t.replace(t.find("field 0 0 1"), 11, "field 0 0 3");
             return t;
         }(), "damaged"},
        {"a digit added", entry + "0", "damaged"},
        {"cut short", entry.substr(0, entry.size() - 5), "damaged"},
        {"another version", [&] {
             std::string t = entry;
             // The first match is the version in the entry's first line, and the reason must quote
             // the 0.9 found there.
             t.replace(t.find(QUELMIR_VERSION), std::string(QUELMIR_VERSION).size(), "0.9");
             return t;
         }(), "written by version 0.9"},
        {"bare results", results, "not an entry"},
        {"empty", "", "not an entry"},
    };
    for (const auto& c : cases) {
        std::string none;
        Status refused = entry_results(c.text, none);
        // A Status holds a value on failure; stopping here keeps the next line from dereferencing
        // an empty one.
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->reason.find(c.says), std::string::npos) << c.what << ": " << refused->reason;
        // A refused entry leaves the caller's string untouched, with no partial results in it.
        EXPECT_EQ(none, "") << c.what;
    }
}

}  // namespace
