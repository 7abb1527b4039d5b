#pragma once
// The inputs a scripted player gave, in order: a control set to a value on a frame (the world
// clock's frame count when it was given), or a pointer click ("click") at a screen point (x, y in
// pixels from the bottom left). Saved as one line a change, so that a run can be replayed from a
// file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Testing {

struct InputLogEntry {
    std::int64_t frame = 0;
    std::string control;
    float x = 0.f;
    float y = 0.f;

    bool operator==(const InputLogEntry&) const = default;
};

struct InputLog {
    std::vector<InputLogEntry> entries;

    bool Save(const std::filesystem::path& file) const;
    // None, with the line logged, when the file cannot be read or a line is not a change.
    static std::optional<InputLog> Load(const std::filesystem::path& file);

    bool operator==(const InputLog&) const = default;
};

}  // namespace Duskreach::Testing
