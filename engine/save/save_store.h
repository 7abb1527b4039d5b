#pragma once
// The file of saved records: one JSON object with a section per scene name and one
// "SceneIndependent" section, each mapping a record identifier to the record's JSON text.
// Writes are atomic (see Files::WriteAtomically) and the previous good file is kept as
// "<file>.bak". A file that cannot be read is never replaced by an empty store: reading falls
// back to the backup, and with no good backup the store reports the failure and refuses to
// write until it is read again. Something other than a file in the store's place (a folder
// named like it) is never replaced: the store is unreadable and not written.
#include "engine/save/json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Duskreach::Engine {

class SaveStore {
public:
    static constexpr const char* kSceneIndependent = "SceneIndependent";
    using Section = OrderedMap<std::string, std::string>;

    enum class ReadResult {
        Read,                // the file was read
        Missing,             // no file yet: a first start, the store is empty
        RestoredFromBackup,  // the file was broken or gone; the backup was read instead
        Broken,              // neither the file nor a backup could be read; nothing is written
    };

    explicit SaveStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;
    // Where an unreadable file is copied before its backup is read in its place.
    std::filesystem::path brokenCopyFile() const;

    // error tells why for Broken, and what was broken and kept for RestoredFromBackup.
    ReadResult Read(std::string* error = nullptr);
    // False (with the reason) when the store is blocked by a failed read or the write failed;
    // the file on disk is then unchanged.
    bool Write(std::string* error = nullptr);
    // The store was read (or written) since it was made: it knows what the file holds.
    bool loaded() const { return loaded_; }
    bool blocked() const { return blocked_; }

    const Section* FindSection(std::string_view name) const;
    std::optional<std::string> Get(std::string_view section, std::string_view id) const;
    void Set(std::string_view section, std::string_view id, std::string text);
    // The same, copying the text only when the record changes (text is a buffer kept by the caller).
    void SetCopy(std::string_view section, std::string_view id, const std::string& text);
    bool Remove(std::string_view section, std::string_view id);
    const OrderedMap<std::string, Section>& sections() const { return sections_; }

    // The whole store as file text, and back.
    std::string ToText() const;
    static std::optional<OrderedMap<std::string, Section>> Parse(std::string_view text, std::string* error);

private:
    // A record's identifier and text as they stand in the file, by Key(section, id); out of
    // date when the record changes, dropped when it goes.
    struct Escaped {
        std::string id;
        std::string quoted;
        bool current = false;
    };
    // The key of a record in escaped_, in a buffer kept for it (valid until the next call).
    const std::string& Key(std::string_view section, std::string_view id) const;
    void MarkChanged(std::string_view section, std::string_view id);
    // The file text into out; once every buffer has grown, a write allocates nothing here.
    void ComposeText(std::string& out) const;
    // The record's text, made empty when new.
    std::string& Record(std::string_view section, std::string_view id);

    std::filesystem::path file_;
    OrderedMap<std::string, Section> sections_;
    mutable std::unordered_map<std::string, Escaped> escaped_;
    mutable std::string key_;
    mutable std::string scratch_;
    mutable std::vector<const Escaped*> records_;
    std::string text_;  // the last text written
    bool loaded_ = false;
    bool blocked_ = false;
    bool fileGood_ = false;  // the file on disk is known to be readable: worth keeping as backup
};

}  // namespace Duskreach::Engine
