#pragma once
// The achievements' own encrypted file, apart from the save store:
// <user folder>/Saves/Achievements/Player_Achievements.achievements. A save writes the sealed
// text to "<file>.tmp" and then puts it in the file's place, so a save cut short at any point
// leaves the previous file whole. An older per-player file is taken over once.
#include "engine/save/json.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Duskreach::Meta {

class AchievementsFile {
public:
    static constexpr const char* kBaseFolderName = "/Saves/";
    static constexpr const char* kFolderName = "Achievements";
    static constexpr const char* kDefaultFileName = "Player_Achievements";
    static constexpr const char* kSaveFileExtension = ".achievements";

    struct Paths {
        std::filesystem::path folder;
        std::filesystem::path file;
        std::filesystem::path oldFolder;
        std::filesystem::path oldFile;
        std::filesystem::path temporary;  // "<file>.tmp"
    };
    // Under root (the user folder); the older file belongs to playerId.
    static Paths For(const std::filesystem::path& root, const std::string& playerId);
    static std::string SaveFileName() { return std::string(kDefaultFileName) + kSaveFileExtension; }

    // Seals and writes json; false with the reason (the old file stays as it was).
    static bool Write(const Paths& paths, const Engine::Json& json, std::string* error);
    // The same for a document already written as compact text; allocates nothing once warm
    // (an unlock saves mid-fight). Only the new file's names are used.
    static bool WriteText(const Paths& paths, const std::string& text, std::string* error);
    // Moves the older file into place when there is one; failures are logged and loading goes on.
    static void Migrate(const Paths& paths);

    enum class Status { Read, Missing, Failed };
    struct ReadResult {
        Status status = Status::Missing;
        Engine::Json json;
        std::string error;
    };
    static ReadResult Read(const Paths& paths);

    // The sealed bytes of a document and back, with the game's key (for tests and fuzzing).
    static std::optional<std::string> Seal(const std::string& plain, std::string* error);
    static std::optional<std::string> Open(const std::string& sealed, std::string* error);
};

}  // namespace Duskreach::Meta
