#pragma once
// The game's command line: one table of options, so the help, the parser and the error
// messages cannot drift apart.
#include "app/scripted_start.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::App {

struct CommandLine {
    int frames = 0;  // 0: run until the window closes
    std::string screenshotPath;
    std::optional<std::uint32_t> seed;
    bool testScene = false;
    bool scripted = false;  // --start-run was given
    bool showFrameRate = false;
    bool printButtons = false;
    bool printEvents = false;
    bool help = false;
    ScriptedStartDef start;
};

struct CommandLineResult {
    CommandLine line;
    std::string error;  // empty when the line was read whole
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// First line of the help, printed after an error too.
std::string UsageLine();
// Every option with one line each.
std::string HelpText();

}  // namespace Duskreach::App
