#pragma once
// A JSON document kept in an encrypted, authenticated file (XChaCha20-Poly1305). The key and
// salt are settings of the game, read from data/settings/encryption.json, never constants in
// code. Since they ship with the game this keeps casual edits out and detects damage; it is
// not a secret from someone who reads the game's data.
//
// Writes are atomic and keep the previous file as "<file>.bak". A file that fails to decrypt or
// to parse is reported and kept: reading falls back to the backup, and with no good backup the
// file object refuses to write over it.
#include "engine/save/json.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

struct EncryptionSettings {
    std::string key;
    std::string salt;
};
DUSKREACH_RECORD(EncryptionSettings, key, salt)

class EncryptedJsonFile {
public:
    static constexpr const char* kSettingsFile = "settings/encryption.json";

    struct Definition {
        std::filesystem::path file;
        EncryptionSettings settings;
    };

    enum class Status {
        Read,
        Missing,             // no file (and no backup): nothing saved yet
        RestoredFromBackup,  // the file was damaged; the backup was read
        Failed,              // damaged, changed or not ours; see error
    };
    struct ReadResult {
        Status status = Status::Missing;
        Json json;
        std::string error;
        bool ok() const { return status == Status::Read || status == Status::RestoredFromBackup; }
    };

    explicit EncryptedJsonFile(Definition definition);

    // The game's settings from the data folder; none, logged, when missing or unusable.
    static std::optional<EncryptionSettings> LoadSettings(std::string_view relativeFile = kSettingsFile);

    const std::filesystem::path& file() const { return definition_.file; }
    bool usable() const { return usable_; }

    ReadResult Read();
    // False with the reason when the key is unusable, an earlier read failed, or the write failed.
    bool Write(const Json& json, std::string* error = nullptr);

    // The bytes of a file for a document, and back (exposed for tests and tools).
    std::optional<std::string> Seal(std::string_view plain) const;
    // The same into out, whose room is reused (for files saved often); false when unusable.
    bool SealInto(std::string_view plain, std::string& out) const;
    std::optional<std::string> Open(std::string_view sealed, std::string* error) const;

private:
    ReadResult ReadOne(const std::filesystem::path& file) const;

    Definition definition_;
    std::array<unsigned char, 32> key_{};
    bool usable_ = false;
    bool blocked_ = false;
    bool fileGood_ = false;
    bool checked_ = false;  // Read ran at least once
};

}  // namespace Duskreach::Engine
