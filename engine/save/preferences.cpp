/*
 * Holds integer settings in one process-wide map backed by a JSON file in the player's folder.
 * Reads and changes go through S(), which loads the file on first use and again when its path
 * changes. A change goes into the map first, then the whole map is written out.
 */
#include "engine/save/preferences.h"

#include "engine/save/files.h"
#include "engine/save/json.h"
#include "engine/core/log.h"
#include "engine/save/user_folder.h"

#include <limits>
#include <string>

namespace Duskreach::Engine {
namespace {

struct State {
    std::filesystem::path file;  // the file the values were read from
    bool read = false;
    OrderedMap<std::string, int> values;
};

State& Raw() {
    static State s;
    return s;
}

State& S() {
    State& s = Raw();
    std::filesystem::path file = UserFolder::File(Preferences::kFileName);
    if (!s.read || s.file != file) {
        s.file = file;
        // Set before the file is opened, so a missing or damaged one leaves an empty map and is
        // not tried again at each access.
        s.read = true;
        s.values.clear();
        if (!Files::Exists(file)) return s;
        std::string error;
        std::optional<std::string> text = Files::ReadAllText(file, &error);
        std::optional<Json> json = text ? ParseJson(*text, &error) : std::nullopt;
        if (!json || !json->is_object()) {
            // Preferences are not progress: start over, but keep the damaged file for a look.
            Files::Copy(file, file.string() + ".broken", true);
            Log::Error("Preferences {} cannot be read ({}); they start over.", file.string(), json ? "not an object" : error);
            return s;
        }
        for (auto it = json->begin(); it != json->end(); ++it) {
            // 3 is kept; 3.0 is parsed as a real and 2147483648 is one past the largest 32-bit
            // int, so both are dropped.
            if (it->is_number_integer() && it->get<long long>() >= std::numeric_limits<int>::min() &&
                it->get<long long>() <= std::numeric_limits<int>::max())
                s.values[it.key()] = it->get<int>();
            else
                Log::Warning("Preference '{}' in {} is not a whole number and is dropped.", it.key(), file.string());
        }
    }
    return s;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) { return S().values.Get(std::string(key), defaultValue); }

void Preferences::SetInt(std::string_view key, int value) {
    State& s = S();
    std::string k(key);
    // An unchanged value costs no write, unless the file has vanished and must be put back.
    if (auto it = s.values.find(k); it != s.values.end() && it->second == value && Files::Exists(s.file)) return;
    s.values[k] = value;
    Save();
}

bool Preferences::HasKey(std::string_view key) { return S().values.contains(std::string(key)); }

void Preferences::DeleteKey(std::string_view key) {
    if (S().values.erase(std::string(key))) Save();
}

bool Preferences::Save() {
    State& s = S();
    std::string error;
    if (!Files::WriteAtomically(s.file, ToJsonText(Json(s.values)), {}, &error)) {
        Log::Error("Preferences could not be saved: {}", error);
        return false;
    }
    return true;
}

// Goes through Raw, since S() could load the file first; the next access clears the map and reads
// again.
void Preferences::Reset() { Raw().read = false; }

}  // namespace Duskreach::Engine
