/*
 * Reads the arguments from left to right into a CommandLine and stops at the first error. Each
 * argument is looked up in kOptions, whose Value kind decides whether a value follows and how it
 * is checked. Numbers are stored by the parser itself, while flags and texts go through Apply.
 * HelpText prints the same table.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

#include <limits>

namespace Duskreach::App {
namespace {

// None takes no value, Count a whole number of 1 or more, Seed any 32-bit unsigned number, and
// Text anything that is not empty and does not begin with "--".
enum class Value { None, Count, Seed, Text };

struct Option {
    const char* name;
    Value value;
    const char* placeholder;
    const char* help;
};

// A row is enough to be recognised and listed in the help, but not to take effect. A new flag or
// text also needs a branch in Apply, or it is accepted and ignored; a new Count needs one in the
// parser, where whatever is not --frames sets the floor.
constexpr Option kOptions[] = {
    {"--help", Value::None, "", "print this list and quit"},
    {"--frames", Value::Count, "N", "draw N frames (1 or more) and quit"},
    {"--screenshot", Value::Text, "FILE.png", "write the last frame to a PNG file"},
    {"--seed", Value::Seed, "N", "seed the random sources (0 to 4294967295): one seed plays one set of floors"},
    {"--test-scene", Value::None, "", "open the drawing test scene instead of the title"},
    {"--start-run", Value::Text, "CLASS", "go past the title into a run with that class (Warrior, Ranger, ...)"},
    {"--floor", Value::Count, "N", "with --start-run: start on floor N (1 is the first)"},
    {"--boss-room", Value::None, "", "begin in the floor's boss room, its stage open"},
    {"--frail", Value::None, "", "with --boss-room: enter the boss room with a tenth of the hit points, to see a fall soon"},
    {"--blessings", Value::Text, "A,B,...", "with --start-run: take these blessings at their highest grade when play begins"},
    {"--gear", Value::Text, "A,B,...", "with --start-run: wear these gear pieces (names of data/items/gear files) from the start"},
    {"--show-fps", Value::None, "", "show the frame rate in the bottom left corner"},
    {"--print-buttons", Value::None, "", "log the buttons on the screen and where they are, whenever they change"},
    {"--print-events", Value::None, "", "log every name raised on the game's string channel"},
};

// from_chars stops at the first character it cannot use, so the whole text counts as a number only
// if the end was reached: "12x", " 5" and "+5" fail, as does a value too large for T or a minus
// sign when T is unsigned.
template <typename T>
bool ReadNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc{} && end == last && !text.empty();
}

// "A,,B," gives A and B.
void SplitList(const std::string& value, std::vector<std::string>& into) {
    for (std::size_t at = 0; at <= value.size();) {
        // After the last comma find gives npos, which min turns into the end of the text. In
        // "A,,B," the pieces start at 0, 2, 3 and 5, and the empty ones at 2 and 5 are dropped.
        // Pieces are appended, so a repeated option adds to its list.
        const std::size_t comma = std::min(value.find(',', at), value.size());
        if (comma > at) into.push_back(value.substr(at, comma - at));
        at = comma + 1;
    }
}

void Apply(const Option& option, const std::string& value, CommandLine& line) {
    const std::string name = option.name;
    if (name == "--help") line.help = true;
    else if (name == "--test-scene") line.testScene = true;
    else if (name == "--boss-room") line.start.bossRoom = true;
    else if (name == "--frail") line.start.frail = true;
    else if (name == "--show-fps") line.showFrameRate = true;
    else if (name == "--print-buttons") line.printButtons = true;
    else if (name == "--print-events") line.printEvents = true;
    else if (name == "--screenshot") line.screenshotPath = value;
    else if (name == "--blessings") SplitList(value, line.start.blessings);
    else if (name == "--gear") SplitList(value, line.start.gear);
    else if (name == "--start-run") {
        // Kept apart from the class name because main chooses the first scene by it.
        line.scripted = true;
        line.start.className = value;
    }
}

}  // namespace

std::string UsageLine() { return "Usage: duskreach [options]   (duskreach --help lists them)"; }

std::string HelpText() {
    std::string text = UsageLine() + "\n";
    for (const Option& option : kOptions) {
        std::string left = option.name;
        if (option.value != Value::None) left += fmt::format(" {}", option.placeholder);
        // The left part is padded to 24 columns so the help texts line up; a longer one would push
        // its text to the right.
        text += fmt::format("  {:<24}{}\n", left, option.help);
    }
    return text;
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& line = result.line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Option* option = nullptr;
        // The whole argument must match, so "--frames=5" is an unknown option; the value has to be
        // the next argument.
        for (const Option& candidate : kOptions)
            if (arg == candidate.name) option = &candidate;
        if (option == nullptr) {
            result.error = fmt::format("unknown option '{}'", arg);
            return result;
        }
        std::string value;
        if (option->value != Value::None) {
            if (i + 1 >= args.size()) {
                result.error = fmt::format("{} needs a value ({})", arg, option->placeholder);
                return result;
            }
            // Steps over the value, so the loop does not read it as an option.
            value = args[++i];
        }
        switch (option->value) {
            case Value::Count: {
                int n = 0;
                if (!ReadNumber(value, n) || n < 1) {
                    result.error = fmt::format("{} takes a whole number of 1 or more, not '{}'", arg, value);
                    return result;
                }
                // Floors count from 1 on the command line and from 0 inside: --floor 3 stores 2.
                if (arg == "--frames") line.frames = n;
                else line.start.floor = n - 1;
                break;
            }
            case Value::Seed: {
                std::uint32_t n = 0;
                if (!ReadNumber(value, n)) {
                    result.error = fmt::format("{} takes a whole number from 0 to {}, not '{}'", arg,
                                               std::numeric_limits<std::uint32_t>::max(), value);
                    return result;
                }
                line.seed = n;
                break;
            }
            case Value::Text:
                // Catches a forgotten value: "--gear --frail" is an error instead of a gear piece
                // named "--frail".
                if (value.empty() || value.starts_with("--")) {
                    result.error = fmt::format("{} needs a value ({}), not '{}'", arg, option->placeholder, value);
                    return result;
                }
                [[fallthrough]];
            case Value::None:
                Apply(*option, value, line);
                break;
        }
    }
    return result;
}

}  // namespace Duskreach::App
