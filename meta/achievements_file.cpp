/*
 * Stores the achievements document as one encrypted file and reads it back. A save goes from JSON
 * to text, through the shared sealer into a temporary file, and then over the real one; a read
 * runs the same path backwards. Both need paths made by For. Migrate has to run before Read if an
 * older per-player file is to be found, since Read looks only at the new location.
 */
#include "meta/achievements_file.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/save/encrypted_file.h"
#include "engine/save/files.h"

namespace Duskreach::Meta {

namespace {

// Made once: the settings and the key they give never change while the game runs.
const Engine::EncryptedJsonFile* Sealer(std::string* error) {
    // A failed load is kept as well: once this is empty, each later call reports the same error
    // without trying again.
    static const std::optional<Engine::EncryptionSettings> settings = Engine::EncryptedJsonFile::LoadSettings();
    if (!settings) {
        if (error) *error = "no encryption settings";
        return nullptr;
    }
    static const Engine::EncryptedJsonFile file({.file = {}, .settings = *settings});
    if (!file.usable()) {
        if (error) *error = "the encryption key is unusable";
        return nullptr;
    }
    return &file;
}

}  // namespace

AchievementsFile::Paths AchievementsFile::For(const std::filesystem::path& root, const std::string& playerId) {
    // The base folder is written with its slashes; as a path segment it is the name between them.
    const std::filesystem::path base = root / std::string(kBaseFolderName).substr(1, std::string(kBaseFolderName).size() - 2);
    Paths paths;
    paths.folder = base / kFolderName;
    paths.file = paths.folder / SaveFileName();
    paths.oldFolder = base / playerId;
    paths.oldFile = paths.oldFolder / ("Achievements_" + playerId + kSaveFileExtension);
    paths.temporary = paths.file.string() + ".tmp";
    return paths;
}

std::optional<std::string> AchievementsFile::Seal(const std::string& plain, std::string* error) {
    const Engine::EncryptedJsonFile* sealer = Sealer(error);
    if (!sealer) return std::nullopt;
    std::optional<std::string> sealed = sealer->Seal(plain);
    if (!sealed && error) *error = "sealing failed";
    return sealed;
}

std::optional<std::string> AchievementsFile::Open(const std::string& sealed, std::string* error) {
    const Engine::EncryptedJsonFile* sealer = Sealer(error);
    if (!sealer) return std::nullopt;
    return sealer->Open(sealed, error);
}

bool AchievementsFile::Write(const Paths& paths, const Engine::Json& json, std::string* error) {
    return WriteText(paths, json.dump(), error);
}

bool AchievementsFile::WriteText(const Paths& paths, const std::string& text, std::string* error) {
    if (!Engine::Files::FolderExists(paths.folder) && !Engine::Files::CreateFolder(paths.folder, error)) return false;
    const Engine::EncryptedJsonFile* sealer = Sealer(error);
    if (!sealer) return false;
    // One buffer serves all callers, so calls must not overlap. Its content is replaced by each
    // save.
    static std::string sealed;  // kept between saves
    if (!sealer->SealInto(text, sealed)) {
        if (error) *error = "sealing failed";
        return false;
    }
    DUSKREACH_ASSERT(!paths.temporary.empty(), "achievement paths that For did not make");
    if (!Engine::Files::WriteAtomically(paths.temporary, sealed, {}, error)) return false;
    // Replace is used when there is a file to take over; the first save has none and moves the
    // temporary file into the empty place.
    if (Engine::Files::Exists(paths.file)) return Engine::Files::Replace(paths.temporary, paths.file, {}, error);
    return Engine::Files::Move(paths.temporary, paths.file, error);
}

void AchievementsFile::Migrate(const Paths& paths) {
    if (!Engine::Files::FolderExists(paths.oldFolder) || !Engine::Files::Exists(paths.oldFile)) return;
    std::string error;
    // The order matters: the old file is deleted only after the copy succeeded, so a failure
    // before that leaves the player's only data where it was.
    const bool ok = Engine::Files::CreateFolder(paths.folder, &error) &&
                    Engine::Files::Copy(paths.oldFile, paths.file, true, &error) &&
                    Engine::Files::Delete(paths.oldFile, &error);
    if (!ok) {
        Engine::Log::Error("Failed to migrate old save file: {}", error);
        return;
    }
    std::error_code ec;
    // The old folder goes only when nothing else is in it. If it cannot be inspected, it is simply
    // left alone.
    if (std::filesystem::is_empty(paths.oldFolder, ec) && !ec && !Engine::Files::DeleteEmptyFolder(paths.oldFolder, &error))
        Engine::Log::Error("Failed to migrate old save file: {}", error);
}

AchievementsFile::ReadResult AchievementsFile::Read(const Paths& paths) {
    ReadResult result;
    // Returns with the default status Missing and no error, which lets a caller tell a first run
    // from a file that cannot be read.
    if (!Engine::Files::FolderExists(paths.folder) || !Engine::Files::Exists(paths.file)) return result;
    std::optional<std::string> sealed = Engine::Files::ReadAllText(paths.file, &result.error);
    // Each step runs only if the one before gave a value, so error keeps the reason of the first
    // step that failed.
    std::optional<std::string> plain = sealed ? Open(*sealed, &result.error) : std::nullopt;
    std::optional<Engine::Json> json = plain ? Engine::ParseJson(*plain, &result.error) : std::nullopt;
    if (!json) {
        result.status = Status::Failed;
        return result;
    }
    result.status = Status::Read;
    result.json = std::move(*json);
    return result;
}

}  // namespace Duskreach::Meta
