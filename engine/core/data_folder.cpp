/*
 * Finds the data folder on first use and caches it in one function-local state, which Path, File,
 * Set and Generation share. A folder given to Set takes the place of the search until an empty one
 * is set.
 */
#include "engine/core/data_folder.h"

#include "engine/core/log.h"

#include <system_error>

namespace Duskreach::Engine {
namespace {

struct State {
    std::filesystem::path folder;
    bool resolved = false;
    std::uint64_t generation = 1;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path Search() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path dir = exe.parent_path();
        // For a program at /a/b/bin/game this tries /a/b/bin/data, then /a/b/data, then /a/data.
        for (int up = 0; up < 3; ++up) {
            std::filesystem::path candidate = dir / "data";
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
            dir = dir.parent_path();
        }
    }
#ifdef DUSKREACH_SOURCE_DIR
    std::filesystem::path source = std::filesystem::path(DUSKREACH_SOURCE_DIR) / "data";
    if (std::filesystem::is_directory(source, ec)) return source;
#endif
    Log::Error("No data folder was found next to the program or in the source tree; designer data is missing.");
    // Relative to the working directory; Path caches it like a found folder, so the search and its
    // error are not repeated.
    return std::filesystem::path("data");
}

}  // namespace

const std::filesystem::path& DataFolder::Path() {
    State& s = S();
    if (!s.resolved) {
        s.folder = Search();
        s.resolved = true;
        Log::Debug("Designer data is read from {}", s.folder.string());
    }
    return s.folder;
}

void DataFolder::Set(std::filesystem::path folder) {
    State& s = S();
    s.folder = std::move(folder);
    s.resolved = !s.folder.empty();
    // Goes up even when the same folder is set again; the search itself leaves it alone.
    ++s.generation;
}

std::filesystem::path DataFolder::File(std::string_view relative) { return Path() / std::filesystem::path(relative); }

std::uint64_t DataFolder::Generation() { return S().generation; }

}  // namespace Duskreach::Engine
