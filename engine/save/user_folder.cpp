/*
 * Decides where the player's data lives and builds file paths inside that folder. A folder given
 * to Set wins; otherwise Current works one out from the environment and keeps it until the
 * variables change. The state sits in function statics without a lock, and no folder is created
 * here.
 */
#include "engine/save/user_folder.h"

#include "engine/core/log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace Duskreach::Engine {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path Default() {
    // Only an absolute XDG_DATA_HOME counts, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "duskreach";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        // Without a usable entry home keeps its old value, which is why it is tested again below.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "duskreach";
    Log::Error("No home folder is known; player data goes to the working folder.");
    return std::filesystem::current_path() / "duskreach-data";
}

}  // namespace

std::filesystem::path UserFolder::Path() { return Current(); }

const std::filesystem::path& UserFolder::Current() {
    if (!Folder().empty()) return Folder();
    // The default follows the environment it is spelled from, looked at on every call.
    static std::string xdg, home;
    static std::filesystem::path kept;
    static bool valid = false;
    // Unset and empty compare as equal, which fits because Default passes over both alike.
    auto same = [](const std::string& was, const char* now) { return was == (now ? now : ""); };
    const char* xdgNow = std::getenv("XDG_DATA_HOME");
    const char* homeNow = std::getenv("HOME");
    if (valid && same(xdg, xdgNow) && same(home, homeNow)) return kept;
    xdg = xdgNow ? xdgNow : "";
    home = homeNow ? homeNow : "";
    kept = Default();
    // Without an absolute folder from either, the fallbacks may change (the working folder).
    valid = xdg.starts_with('/') || home.starts_with('/');
    return kept;
}

void UserFolder::Set(std::filesystem::path folder) { Folder() = std::move(folder); }

std::filesystem::path UserFolder::File(std::string_view relative) {
    std::filesystem::path rel(relative);
    // Joining an absolute path with / would drop the player folder altogether, and an empty name
    // would give the folder itself.
    if (relative.empty() || rel.is_absolute()) {
        Log::Error("Player file name '{}' is not a plain relative name; refused.", relative);
        return {};
    }
    // Compared part by part: "a..b" is accepted, while "a/../b" is refused although it would stay
    // inside.
    for (const auto& part : rel) {
        if (part == "..") {
            Log::Error("Player file name '{}' leads outside the player folder; refused.", relative);
            return {};
        }
    }
    return Path() / rel;
}

}  // namespace Duskreach::Engine
