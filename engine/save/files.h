#pragma once
// File operations for the player's data. Every write goes through a temporary file that is
// flushed and synced, then renamed over the old file, and the folder is synced: after a crash
// or power loss the file holds the old text or the new one, never a mix. Failures return false
// with a message; nothing here throws.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

class Files {
public:
    using Path = std::filesystem::path;

    // A regular file is there.
    static bool Exists(const Path& file);
    // Anything is there under that name (a file, a folder, a link to nowhere).
    static bool Present(const Path& path);
    static bool FolderExists(const Path& folder);
    // With its parents; true when the folder exists afterwards.
    static bool CreateFolder(const Path& folder, std::string* error = nullptr);
    static std::optional<std::string> ReadAllText(const Path& file, std::string* error = nullptr);

    // Replaces the file's content atomically. When backup is given and the file exists, the old
    // file becomes the backup (itself replaced atomically) before the new one takes its place.
    static bool WriteAtomically(const Path& file, std::string_view content, const Path& backup = {},
                                std::string* error = nullptr);
    // source takes destination's place; the old destination becomes backup when one is given.
    static bool Replace(const Path& source, const Path& destination, const Path& backup = {},
                        std::string* error = nullptr);
    // Refuses to overwrite an existing destination.
    static bool Move(const Path& source, const Path& destination, std::string* error = nullptr);
    // The copy is written atomically; an existing destination is kept unless overwrite.
    static bool Copy(const Path& source, const Path& destination, bool overwrite, std::string* error = nullptr);
    // A file that is not there counts as deleted.
    static bool Delete(const Path& file, std::string* error = nullptr);
    // Refuses a folder that still holds anything.
    static bool DeleteEmptyFolder(const Path& folder, std::string* error = nullptr);

    // The temporary an atomic write of file goes through: beside it, and named for this process,
    // so that two processes writing one file never write into one temporary.
    static Path TemporaryFile(const Path& file);
    // Deletes the temporaries of file that writers which never finished (killed processes) left
    // behind. Only for whoever knows that nobody else is writing file now.
    static void RemoveTemporaries(const Path& file);

    // Called at each step of an atomic write ("temporary half written", "temporary written",
    // "temporary synced", "backup kept", "renamed"), so that a test can stop a writer there.
    static void SetStepHook(std::function<void(std::string_view step)> hook);
};

}  // namespace Duskreach::Engine
