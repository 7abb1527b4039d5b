/*
 * Feeds lists of words to ParseCommandLine and checks both halves of its result: the parsed line
 * and the error text. An empty error means that the words were accepted, so a case is good or bad
 * by that string alone. The tests go from single values and their limits, through comma lists, to
 * the help text, whose rows are fed back into the parser so that the two cannot drift apart.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Duskreach::App {
namespace {

TEST(CommandLineTest, ReadsEveryOptionAndRefusesUnknownOptionsAndBadValues) {
    // 4294967295 is the largest value 32 unsigned bits can hold; the table of bad values holds the
    // next number up, so both sides of the limit are tried.
    const CommandLineResult good = ParseCommandLine({"--frames", "120", "--screenshot", "a.png", "--seed", "4294967295",
                                                     "--start-run", "Ranger", "--floor", "5", "--boss-room",
                                                     "--frail", "--show-fps", "--print-buttons", "--print-events", "--test-scene"});
    ASSERT_EQ(good.error, "");
    EXPECT_EQ(good.line.frames, 120);
    EXPECT_EQ(good.line.screenshotPath, "a.png");
    ASSERT_TRUE(good.line.seed.has_value());
    EXPECT_EQ(*good.line.seed, 4294967295u);
    // Nothing in the words says "scripted": the parser sets it from the other options.
    EXPECT_TRUE(good.line.scripted);
    EXPECT_EQ(good.line.start.className, "Ranger");
    // Floors count from 1 on the command line and from 0 in the start, so "5" is kept as 4.
    EXPECT_EQ(good.line.start.floor, 4);
    EXPECT_TRUE(good.line.start.bossRoom && good.line.start.frail && good.line.showFrameRate && good.line.printButtons &&
                good.line.printEvents && good.line.testScene);
    EXPECT_FALSE(good.line.help);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The messages tell a missing value from an unusable one. After --start-run, "--boss-room" is
    // read as the next option and so as a missing value, while "-3" after --floor is read as a
    // value and refused as a number.
    const Case bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--frames", "abc"}, "--frames takes a whole number of 1 or more, not 'abc'"},
        {{"--frames", "0"}, "--frames takes a whole number of 1 or more, not '0'"},
        {{"--frames", "12x"}, "--frames takes a whole number of 1 or more, not '12x'"},
        {{"--floor", "-3"}, "--floor takes a whole number of 1 or more, not '-3'"},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--start-run", "--boss-room"}, "--start-run needs a value (CLASS), not '--boss-room'"},
        {{"--screenshot", ""}, "--screenshot needs a value (FILE.png), not ''"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
    }
}

TEST(CommandLineTest, BlessingsAndGearAreReadAsCommaLists) {
    // Empty items are dropped wherever the stray comma stands: "WraithBlades,,Thundershock," gives
    // two names, and so does the gear list with its leading comma.
    const auto parsed = ParseCommandLine(
        {"--start-run", "Mage", "--blessings", "WraithBlades,,Thundershock,", "--gear", ",GaiaMarkBlade,GaiaMarkRing"});
    EXPECT_EQ(parsed.line.start.blessings, (std::vector<std::string>{"WraithBlades", "Thundershock"}));
    EXPECT_EQ(parsed.line.start.gear, (std::vector<std::string>{"GaiaMarkBlade", "GaiaMarkRing"}));
}

TEST(CommandLineTest, TheHelpListsEveryOptionOnOneLineEach) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).line.help);
    std::istringstream help(HelpText());
    std::string first;
    std::getline(help, first);
    EXPECT_EQ(first, UsageLine());
    int lines = 0;
    for (std::string row; std::getline(help, row); ++lines) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row.rfind("  --", 0), 0u);
        // The name runs from after the indent to the next space: in a row starting "  --floor N"
        // that space is at 9, so 7 characters are taken.
        const std::string name = row.substr(2, row.find(' ', 2) - 2);
        // Each listed option is one the parser takes.
        std::vector<std::string> args{name};
        // A new option that takes a value needs a branch here unless its row shows N, or the
        // parser answers that it needs a value.
        if (row.find(name + " N ") != std::string::npos) args.push_back("3");
        else if (name == "--screenshot") args.push_back("x.png");
        else if (name == "--start-run") args.push_back("Mage");
        else if (name == "--blessings") args.push_back("WraithBlades,Thundershock");
        else if (name == "--gear") args.push_back("GaiaMarkBlade");
        EXPECT_EQ(ParseCommandLine(args).error, "");
    }
    // The usage line was read before the loop, so this counts option rows only and changes with
    // each option added or removed.
    EXPECT_EQ(lines, 14);
}

}  // namespace
}  // namespace Duskreach::App
