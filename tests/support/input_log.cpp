/*
 * Writes the log as text, one entry a line as frame, control, x and y, and reads it back. Load
 * gives either the whole log or nothing: one bad line discards the entries before it.
 */
#include "support/input_log.h"

#include "engine/core/log.h"

#include <fstream>
#include <sstream>

namespace Duskreach::Testing {

bool InputLog::Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return false;
    // Values are written exactly, so that a replay gives the very same floats.
    for (const InputLogEntry& e : entries) out << e.frame << ' ' << e.control << ' ' << std::hexfloat << e.x << ' ' << e.y << std::defaultfloat << '\n';
    // The stream remembers a failed write, so this also reports errors from the loop.
    return static_cast<bool>(out);
}

std::optional<InputLog> InputLog::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Engine::Log::Error("Input log {} could not be read.", file.string());
        return std::nullopt;
    }
    InputLog log;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but still counted, so that a reported line number matches the
        // file.
        if (line.empty()) continue;
        std::istringstream fields(line);
        InputLogEntry e;
        std::string x, y;
        // Fields are split at white space, so a control's name has to be one word.
        if (!(fields >> e.frame >> e.control >> x >> y)) {
            Engine::Log::Error("Input log {} line {} is not an input: '{}'.", file.string(), number, line);
            return std::nullopt;
        }
        // strtof reads the hexadecimal floats that operator>> does not.
        e.x = std::strtof(x.c_str(), nullptr);
        e.y = std::strtof(y.c_str(), nullptr);
        log.entries.push_back(std::move(e));
    }
    return log;
}

}  // namespace Duskreach::Testing
