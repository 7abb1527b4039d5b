/*
 * Keeps saved records in memory as ordered sections of identifier and text, and moves them between
 * memory and one JSON file. Read fills sections_ from the file, or from the backup when the file
 * fails, and sets the flags that Write obeys. A store that was never read is not blocked, so Read
 * has to come first if records already on disk are to survive a Write. Set, SetCopy and Remove
 * keep the escaped texts in step with the records, and ComposeText joins those texts into the
 * file.
 */
#include "engine/save/save_store.h"

#include "engine/save/files.h"
#include "engine/save/json_writer.h"
#include "engine/core/log.h"

#include <vector>

namespace Duskreach::Engine {

SaveStore::SaveStore(std::filesystem::path file) : file_(std::move(file)) {}

// The suffix goes after the whole name instead of replacing the extension: save.json gives
// save.json.bak.
std::filesystem::path SaveStore::backupFile() const { return std::filesystem::path(file_.string() + ".bak"); }

std::filesystem::path SaveStore::brokenCopyFile() const { return std::filesystem::path(file_.string() + ".broken"); }

namespace {

// Not a regular file, though something is there: a folder, a device, a dangling link.
bool Usurped(const std::filesystem::path& path) { return Files::Present(path) && !Files::Exists(path); }

std::string NotAFile(const std::filesystem::path& path) {
    return "save store " + path.string() + (Files::FolderExists(path) ? " is a folder, not a file" : " is not a regular file");
}

}  // namespace

// All or nothing: the first section of the wrong shape ends the parse, so a caller never gets half
// a store. error may be null.
std::optional<OrderedMap<std::string, SaveStore::Section>> SaveStore::Parse(std::string_view text, std::string* error) {
    std::optional<Json> json = ParseJson(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error) *error = std::string("the store is a JSON ") + json->type_name() + ", not an object";
        return std::nullopt;
    }
    OrderedMap<std::string, Section> sections;
    for (auto s = json->begin(); s != json->end(); ++s) {
        if (!s->is_object()) {
            if (error) *error = "section '" + s.key() + "' is not an object";
            return std::nullopt;
        }
        // Made even when it holds no records, so an empty section survives being read and written
        // again.
        Section& section = sections[s.key()];
        // A string value is taken unescaped; a value of another type becomes its JSON text.
        // {"hp":5} gives the record text 5, which is then written back as the string "5".
        for (auto r = s->begin(); r != s->end(); ++r)
            section[r.key()] = r->is_string() ? r->get<std::string>() : r->dump();  // a hand-edited record
    }
    return sections;
}

// The zero byte keeps pairs apart that would otherwise join to the same key, such as "ab" with "c"
// and "a" with "bc".
const std::string& SaveStore::Key(std::string_view section, std::string_view id) const {
    key_.assign(section);
    key_.push_back('\0');
    key_.append(id);
    return key_;
}

// No entry means the record has not been composed yet; ComposeText will make one that starts out
// of date.
void SaveStore::MarkChanged(std::string_view section, std::string_view id) {
    if (auto it = escaped_.find(Key(section, id)); it != escaped_.end()) it->second.current = false;
}

// Const, yet it fills the mutable buffers and the cache, so two threads must not call it on one
// store at the same time.
std::string SaveStore::ToText() const {
    std::string out;
    ComposeText(out);
    return out;
}

// Two passes over sections_: the first refreshes stale entries and adds up the size, the second
// joins the pieces. The pointers in records_ hold meanwhile because an unordered_map does not move
// its elements when it grows.
void SaveStore::ComposeText(std::string& out) const {
    // The text of the ordered JSON object dumped whole, built from each string's own dump. A
    // record is escaped once and kept so until Set gives it another text; its escaped text is
    // written again into the room it had.
    records_.clear();
    std::size_t size = 2;
    for (const auto& [name, section] : sections_) {
        for (const auto& [id, text] : section) {
            auto it = escaped_.find(Key(name, id));
            // key_ still holds the key that the lookup above built; no other Key call may come
            // between.
            if (it == escaped_.end()) it = escaped_.emplace(key_, Escaped{}).first;
            Escaped& e = it->second;
            if (!e.current) {
                JsonWriter(e.id).String(id);
                // Room for the quoted text at once: a record's text is mostly quotes to escape.
                std::size_t escapes = 2;
                // Two for the outer quotes and one backslash for each quote or backslash inside:
                // {"a":1} has 7 characters and 2 quotes, so 11 are reserved. Control characters
                // take more, and the string then grows by itself.
                for (const char c : text) escapes += c == '"' || c == '\\';
                e.quoted.reserve(text.size() + escapes);
                JsonWriter(e.quoted).String(text);
                e.current = true;
            }
            records_.push_back(&e);
            size += e.id.size() + e.quoted.size() + 2;
        }
        // An estimate: quotes, colon, braces and comma take 6, and the doubled name leaves room
        // for escapes. Too low a figure costs only a reallocation.
        size += name.size() * 2 + 8;
    }
    out.clear();
    out.reserve(size);
    out.push_back('{');
    // Walks records_ in the order the first pass filled it, which fits only because sections_ does
    // not change between the passes.
    std::size_t next = 0;
    for (const auto& [name, section] : sections_) {
        // Only the opening brace is there before the first section, so a longer text means one has
        // been written.
        if (out.size() > 1) out.push_back(',');
        JsonWriter(scratch_).String(name);
        out += scratch_;
        out += ":{";
        for (std::size_t i = 0; i < section.size(); ++i) {
            const Escaped& e = *records_[next++];
            if (i > 0) out.push_back(',');
            out += e.id;
            out.push_back(':');
            out += e.quoted;
        }
        out.push_back('}');
    }
    out.push_back('}');
}

SaveStore::ReadResult SaveStore::Read(std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
    };
    // Entries left from before would still count as current, and ComposeText would write their old
    // text in place of the records read now.
    escaped_.clear();
    std::string reason;
    // Both names are checked before either is read, so a folder in the backup's place blocks the
    // store even when the main file is good.
    for (const std::filesystem::path& path : {file_, backupFile()}) {
        if (!Usurped(path)) continue;
        // Taking it for a first start would put a new store beside it or fail on every write.
        sections_.clear();
        loaded_ = false;
        blocked_ = true;
        fail(NotAFile(path));
        return ReadResult::Broken;
    }
    const bool exists = Files::Exists(file_);
    if (exists) {
        std::optional<std::string> text = Files::ReadAllText(file_, &reason);
        if (text) {
            if (auto sections = Parse(*text, &reason)) {
                sections_ = std::move(*sections);
                loaded_ = true;
                blocked_ = false;
                fileGood_ = true;
                return ReadResult::Read;
            }
        }
    }
    // Reached when the file is absent, cannot be read or does not parse.
    const std::filesystem::path backup = backupFile();
    std::string backupReason;
    if (Files::Exists(backup)) {
        std::optional<std::string> text = Files::ReadAllText(backup, &backupReason);
        std::optional<OrderedMap<std::string, Section>> sections;
        if (text) sections = Parse(*text, &backupReason);
        if (sections) {
            if (exists) {
                // The next write replaces the broken file: keep a copy of it for whoever looks into it.
                std::string copyError;
                std::filesystem::path aside = brokenCopyFile();
                if (!Files::Copy(file_, aside, true, &copyError))
                    Log::Warning("The unreadable save store could not be copied aside: {}", copyError);
                Log::Error("Save store {} cannot be read ({}); its backup was read instead and the broken file kept as {}.",
                           file_.string(), reason, aside.string());
                // Filled in although the read succeeds, so the caller can tell the player why the
                // backup was used.
                fail(reason);
            } else {
                Log::Warning("Save store {} is missing; its backup was read instead.", file_.string());
                fail("the file is missing");
            }
            sections_ = std::move(*sections);
            loaded_ = true;
            blocked_ = false;
            fileGood_ = false;  // the broken or missing file must not become the backup
            return ReadResult::RestoredFromBackup;
        }
    }
    // An empty store counts as loaded here, and writing is allowed. Both files have to be absent:
    // an unreadable backup alone ends in Broken below.
    if (!exists && !Files::Exists(backup)) {
        sections_.clear();
        loaded_ = true;
        blocked_ = false;
        fileGood_ = false;
        return ReadResult::Missing;
    }
    // Lookups find nothing from here on and Write refuses, until a later Read succeeds.
    sections_.clear();
    loaded_ = false;
    blocked_ = true;
    std::string message = exists ? "save store " + file_.string() + " cannot be read: " + reason
                                 : "save store " + file_.string() + " is missing and its backup cannot be read: " + backupReason;
    if (exists && Files::Exists(backup)) message += "; its backup cannot be read either: " + backupReason;
    fail(message);
    return ReadResult::Broken;
}

bool SaveStore::Write(std::string* error) {
    if (blocked_) {
        if (error) *error = "the save store " + file_.string() + " could not be read, so it is kept as it is and not written";
        return false;
    }
    ComposeText(text_);
    // Without a known good file the backup path stays empty, so the existing backup is not
    // replaced. After Missing, the first write passes no backup path and the second one does. A
    // failure leaves the flags as they were.
    if (!Files::WriteAtomically(file_, text_, fileGood_ ? backupFile() : std::filesystem::path(), error)) return false;
    loaded_ = true;
    fileGood_ = true;
    return true;
}

// The pointer leads into sections_; do not keep it across Read or a change to the store.
const SaveStore::Section* SaveStore::FindSection(std::string_view name) const {
    auto it = sections_.find(std::string(name));
    return it != sections_.end() ? &it->second : nullptr;
}

// A record with empty text gives an empty string, which stays distinct from a record that is not
// there.
std::optional<std::string> SaveStore::Get(std::string_view section, std::string_view id) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    auto it = s->find(std::string(id));
    if (it == s->end()) return std::nullopt;
    return it->second;
}

std::string& SaveStore::Record(std::string_view section, std::string_view id) {
    // Looked up by view: a save sets every record, and most identifiers are too long for a
    // string's own room.
    Section* found = nullptr;
    for (auto& [name, s] : sections_)
        if (name == section) {
            found = &s;
            break;
        }
    if (!found) found = &sections_[std::string(section)];
    for (auto& [key, text] : *found)
        if (key == id) return text;
    return (*found)[std::string(id)];
}

void SaveStore::Set(std::string_view section, std::string_view id, std::string text) {
    std::string& record = Record(section, id);
    // A new record set to empty text also stops here; it has no entry in escaped_ yet, so nothing
    // can be stale.
    if (record == text) return;  // its escaped text still holds
    record = std::move(text);
    MarkChanged(section, id);
}

void SaveStore::SetCopy(std::string_view section, std::string_view id, const std::string& text) {
    std::string& record = Record(section, id);
    if (record == text) return;
    record = text;
    MarkChanged(section, id);
}

bool SaveStore::Remove(std::string_view section, std::string_view id) {
    auto it = sections_.find(std::string(section));
    if (it == sections_.end() || !it->second.erase(std::string(id))) return false;
    // If the entry stayed, adding the record again with empty text would skip MarkChanged in Set,
    // and the removed text would be written. The section itself stays, even without records.
    escaped_.erase(Key(section, id));
    return true;
}

}  // namespace Duskreach::Engine
