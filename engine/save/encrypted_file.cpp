/*
 * Keeps a JSON document in an encrypted, authenticated file with a backup beside it. The
 * constructor derives the key and sets usable_, without which nothing is sealed or opened. Read
 * tries the file, then the backup, and records the outcome in blocked_ and fileGood_. Write obeys
 * both: blocked_ stops it, and fileGood_ decides whether it names a backup path. If nothing has
 * been read yet, Write calls Read first.
 */
#include "engine/save/encrypted_file.h"

#include "engine/core/data_folder.h"
#include "engine/save/files.h"
#include "engine/core/log.h"

#include <sodium.h>

namespace Duskreach::Engine {
namespace {

// "DREJ" and a format version; bound into the authentication so neither can be swapped.
constexpr unsigned char kHeader[5] = {'D', 'R', 'E', 'J', 1};
constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// sodium_init gives 0 the first time, 1 if it already ran and -1 on failure. The static makes the
// call happen once, even with several threads.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::filesystem::path BackupOf(const std::filesystem::path& file) { return file.string() + ".bak"; }

}  // namespace

// Each early return leaves usable_ false, so the object exists but refuses to seal, open or write.
EncryptedJsonFile::EncryptedJsonFile(Definition definition) : definition_(std::move(definition)) {
    if (!SodiumReady()) {
        Log::Error("The encryption library could not start; {} cannot be read or written.", definition_.file.string());
        return;
    }
    if (definition_.settings.key.empty() || definition_.settings.salt.empty()) {
        Log::Error("Encryption settings for {} have no key or no salt; the file cannot be read or written.",
                   definition_.file.string());
        return;
    }
    // The salt keys a hash of the key text: the same settings always give the same file key.
    std::array<unsigned char, crypto_generichash_KEYBYTES> saltKey{};
    const auto& s = definition_.settings;
    // Hashing the salt first gives a key of fixed size for the second hash, whatever the length of
    // the salt text.
    crypto_generichash(saltKey.data(), saltKey.size(), reinterpret_cast<const unsigned char*>(s.salt.data()), s.salt.size(),
                       nullptr, 0);
    crypto_generichash(key_.data(), key_.size(), reinterpret_cast<const unsigned char*>(s.key.data()), s.key.size(),
                       saltKey.data(), saltKey.size());
    // Unlike a plain memset, this wipe is not optimised away when the buffer is about to go out of
    // use.
    sodium_memzero(saltKey.data(), saltKey.size());
    usable_ = true;
}

// Each failure is logged here, so a caller only has to test for an empty result.
std::optional<EncryptionSettings> EncryptedJsonFile::LoadSettings(std::string_view relativeFile) {
    std::filesystem::path file = DataFolder::File(relativeFile);
    std::string error;
    std::optional<std::string> text = Files::ReadAllText(file, &error);
    EncryptionSettings settings;
    if (!text) {
        Log::Error("Encryption settings cannot be read: {}", error);
        return std::nullopt;
    }
    if (!FromJsonText(*text, settings, &error)) {
        Log::Error("Encryption settings in {} are not valid: {}", file.string(), error);
        return std::nullopt;
    }
    if (settings.key.empty() || settings.salt.empty()) {
        Log::Error("Encryption settings in {} need both a \"key\" and a \"salt\".", file.string());
        return std::nullopt;
    }
    return settings;
}

std::optional<std::string> EncryptedJsonFile::Seal(std::string_view plain) const {
    std::string out;
    if (!SealInto(plain, out)) return std::nullopt;
    return out;
}

// Lays out header, nonce, ciphertext and tag in one buffer. That adds 5 + 24 + 16 = 45 bytes, so
// 100 bytes of text become 145. The old content of out is replaced.
bool EncryptedJsonFile::SealInto(std::string_view plain, std::string& out) const {
    if (!usable_) return false;
    out.resize(sizeof kHeader + kNonce + plain.size() + kTag);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    std::copy(std::begin(kHeader), std::end(kHeader), bytes);
    unsigned char* nonce = bytes + sizeof kHeader;
    // A nonce must not repeat under the same key. At 24 bytes it can be drawn at random each time,
    // which also makes the same document seal differently on every write.
    randombytes_buf(nonce, kNonce);
    unsigned long long written = 0;
    // The header is passed as additional data: it stays readable but is covered by the tag. Open
    // has to pass the same bytes, or the check fails.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonce, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                                               plain.size(), kHeader, sizeof kHeader, nullptr, nonce, key_.data());
    out.resize(sizeof kHeader + kNonce + written);
    return true;
}

// Reverses SealInto. Text comes back only if the tag matches; otherwise the reason goes to error,
// when one is given.
std::optional<std::string> EncryptedJsonFile::Open(std::string_view sealed, std::string* error) const {
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!usable_) return fail("the encryption settings are unusable");
    // The length test must come first: it keeps the header comparison inside the data and
    // cipherSize - kTag below from wrapping around. A sealed empty text has exactly this minimum
    // size.
    if (sealed.size() < sizeof kHeader + kNonce + kTag ||
        !std::equal(std::begin(kHeader), std::end(kHeader), reinterpret_cast<const unsigned char*>(sealed.data())))
        return fail("it is not an encrypted file of this game");
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    const unsigned char* nonce = bytes + sizeof kHeader;
    const unsigned char* cipher = nonce + kNonce;
    const std::size_t cipherSize = sealed.size() - sizeof kHeader - kNonce;
    std::string plain(cipherSize - kTag, '\0');
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, cipher,
                                                   cipherSize, kHeader, sizeof kHeader, nonce, key_.data()) != 0)
        return fail("it fails its authentication check: it was changed, damaged or made with another key");
    plain.resize(length);
    return plain;
}

// Reads one file without touching the object's state, so Read can use it for both the file and its
// backup.
EncryptedJsonFile::ReadResult EncryptedJsonFile::ReadOne(const std::filesystem::path& file) const {
    ReadResult result;
    if (!Files::Exists(file)) return result;  // Missing
    result.status = Status::Failed;
    std::string error;
    std::optional<std::string> sealed = Files::ReadAllText(file, &error);
    // Each step runs only if the one before gave a value, so error holds the reason of the first
    // step that failed.
    std::optional<std::string> plain = sealed ? Open(*sealed, &error) : std::nullopt;
    std::optional<Json> json = plain ? ParseJson(*plain, &error) : std::nullopt;
    if (!json) {
        result.error = file.string() + " cannot be read: " + error;
        return result;
    }
    result.status = Status::Read;
    result.json = std::move(*json);
    return result;
}

EncryptedJsonFile::ReadResult EncryptedJsonFile::Read() {
    // Set even if reading fails, so Write does not try again by itself; blocked_ carries the
    // result.
    checked_ = true;
    const std::filesystem::path& file = definition_.file;
    ReadResult primary = ReadOne(file);
    if (primary.status == Status::Read) {
        blocked_ = false;
        fileGood_ = true;
        return primary;
    }
    ReadResult backup = ReadOne(BackupOf(file));
    if (backup.status == Status::Read) {
        if (primary.status == Status::Failed) {
            std::string copyError;
            std::filesystem::path aside = file.string() + ".broken";
            // The damaged file is copied, not moved, so it also stays in place until the next
            // write.
            Files::Copy(file, aside, true, &copyError);
            Log::Error("{}; its backup was read instead and the damaged file kept as {}.", primary.error, aside.string());
        } else {
            Log::Warning("{} is missing; its backup was read instead.", file.string());
        }
        blocked_ = false;
        // With fileGood_ false the next Write names no backup path, so the damaged file cannot
        // take the place of the good backup.
        fileGood_ = false;
        backup.status = Status::RestoredFromBackup;
        return backup;
    }
    // Nothing exists yet, as on a first start. This is no failure, and writing is allowed.
    if (primary.status == Status::Missing && backup.status == Status::Missing) {
        blocked_ = false;
        fileGood_ = false;
        return primary;
    }
    ReadResult failed;
    failed.status = Status::Failed;
    failed.error = primary.status == Status::Failed ? primary.error : backup.error;
    if (primary.status == Status::Failed && backup.status == Status::Failed) failed.error += "; the backup cannot be read either";
    // Reached when neither could be read and at least one exists. A missing file with a damaged
    // backup blocks writing too. A later Read that succeeds, or finds both gone, lifts the block.
    blocked_ = true;
    Log::Error("{}; the file is kept as it is and not written over.", failed.error);
    return failed;
}

// Returns false with a reason in error, when one is given, if the document was not written.
bool EncryptedJsonFile::Write(const Json& json, std::string* error) {
    if (!usable_) {
        if (error) *error = "the encryption settings are unusable";
        return false;
    }
    // Never write over a file nobody has looked at: it may hold progress that fails to read.
    if (!checked_) Read();
    if (blocked_) {
        if (error) *error = definition_.file.string() + " could not be read, so it is kept as it is and not written";
        return false;
    }
    std::string plain = ToJsonText(json);
    std::optional<std::string> sealed = Seal(plain);
    // The readable text is wiped as soon as the sealed copy exists, and before the failure test,
    // so both outcomes clear it.
    sodium_memzero(plain.data(), plain.size());
    if (!sealed) {
        if (error) *error = "the document could not be encrypted";
        return false;
    }
    if (!Files::WriteAtomically(definition_.file, *sealed, fileGood_ ? BackupOf(definition_.file) : std::filesystem::path(),
                                error))
        return false;
    // The file now holds text sealed by this object, so the next write may keep it as the backup.
    fileGood_ = true;
    return true;
}

}  // namespace Duskreach::Engine
