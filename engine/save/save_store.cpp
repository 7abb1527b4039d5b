#include "engine/save/save_store.h"

#include "engine/save/files.h"
#include "engine/core/log.h"

namespace Duskreach::Engine {

SaveStore::SaveStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path SaveStore::backupFile() const { return std::filesystem::path(file_.string() + ".bak"); }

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
        Section& section = sections[s.key()];
        for (auto r = s->begin(); r != s->end(); ++r)
            section[r.key()] = r->is_string() ? r->get<std::string>() : r->dump();  // a hand-edited record
    }
    return sections;
}

std::string SaveStore::ToText() const {
    Json json = Json::object();
    for (const auto& [name, section] : sections_) {
        Json& s = json[name] = Json::object();
        for (const auto& [id, text] : section) s[id] = text;
    }
    return ToJsonText(json);
}

SaveStore::ReadResult SaveStore::Read(std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
    };
    std::string reason;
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
                std::filesystem::path aside(file_.string() + ".broken");
                if (!Files::Copy(file_, aside, true, &copyError))
                    Log::Warning("The unreadable save store could not be copied aside: {}", copyError);
                Log::Error("Save store {} cannot be read ({}); its backup was read instead and the broken file kept as {}.",
                           file_.string(), reason, aside.string());
            } else {
                Log::Warning("Save store {} is missing; its backup was read instead.", file_.string());
            }
            sections_ = std::move(*sections);
            loaded_ = true;
            blocked_ = false;
            fileGood_ = false;  // the broken or missing file must not become the backup
            return ReadResult::RestoredFromBackup;
        }
    }
    if (!exists && !Files::Exists(backup)) {
        sections_.clear();
        loaded_ = true;
        blocked_ = false;
        fileGood_ = false;
        return ReadResult::Missing;
    }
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
    if (!Files::WriteAtomically(file_, ToText(), fileGood_ ? backupFile() : std::filesystem::path(), error)) return false;
    loaded_ = true;
    fileGood_ = true;
    return true;
}

const SaveStore::Section* SaveStore::FindSection(std::string_view name) const {
    auto it = sections_.find(std::string(name));
    return it != sections_.end() ? &it->second : nullptr;
}

std::optional<std::string> SaveStore::Get(std::string_view section, std::string_view id) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    auto it = s->find(std::string(id));
    if (it == s->end()) return std::nullopt;
    return it->second;
}

void SaveStore::Set(std::string_view section, std::string_view id, std::string text) {
    sections_[std::string(section)][std::string(id)] = std::move(text);
}

bool SaveStore::Remove(std::string_view section, std::string_view id) {
    auto it = sections_.find(std::string(section));
    return it != sections_.end() && it->second.erase(std::string(id));
}

}  // namespace Duskreach::Engine
