/*
 * Looks texts up by locale, table and key in one process-wide store that reads each JSON table
 * from disk the first time it is asked for. GetString tries the selected locale, then English,
 * then shows the key. LoadAsync only queues a state. Finish, reached from CompletePending or
 * WaitForCompletion, reads the table, counts a hold on it and runs the callbacks; Release gives
 * the hold back. SelectLocale raises the change event, and each listening LocalizedString answers
 * by announcing its text again.
 */
#include "engine/text/localization.h"

#include "engine/core/data_folder.h"
#include "engine/save/files.h"
#include "engine/save/json.h"
#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/core/world.h"

#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

namespace Duskreach::Engine {

// Shared by all copies of a handle and by the pending queue, so a Release through one copy is seen
// by the others.
struct StringTableHandle::State {
    std::string table;
    std::string locale;
    bool done = false;
    bool ok = false;
    bool released = false;
    bool holding = false;  // counted in the table's holds
    std::vector<StringTableCallback> callbacks;
};

namespace {

// An entry with ok false and no texts records a failed read, which keeps later lookups from going
// back to the disk.
struct Table {
    std::unordered_map<std::string, std::string> texts;
    bool ok = false;  // the file was read
    int holds = 0;
};

struct Store {
    std::uint64_t generation = 0;
    int selected = 0;
    std::map<std::pair<std::string, std::string>, Table> tables;  // (locale, table)
    std::set<std::string> warned;
    std::vector<std::shared_ptr<StringTableHandle::State>> pending;
};

// A new data folder generation drops the tables and the logged warnings, while the selected
// language and the queued loads survive. References into a table must therefore not be kept across
// calls.
Store& S() {
    static Store s;
    if (s.generation != DataFolder::Generation()) {
        s.tables.clear();
        s.warned.clear();
        s.generation = DataFolder::Generation();
    }
    return s;
}

// Built on first use, so a LocalizedString constructed during static initialization can already
// subscribe.
Event<const Locale&>& Changed() {
    static Event<const Locale&> e;
    return e;
}

class TablePump final : public Service {
public:
    explicit TablePump(World&) {}
    int order() const override { return -999; }
    void BeginFrame() override { StringTables::CompletePending(); }
};

// Table names come from designer data; they must stay names, never paths.
bool SafeName(std::string_view name) {
    // These two names consist of allowed characters and would pass the loop below, so they are
    // refused by name.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// The entry is inserted before anything is read. Each early return then leaves an empty table
// behind, and the same problem is logged once instead of at every lookup.
Table& Get(const std::string& locale, std::string_view tableName) {
    Store& s = S();
    auto key = std::make_pair(locale, std::string(tableName));
    if (auto it = s.tables.find(key); it != s.tables.end()) return it->second;
    Table& table = s.tables[key];
    if (!SafeName(tableName)) {
        Log::Error("String table name '{}' is not a plain name; nothing is read for it.", tableName);
        return table;
    }
    // Table "UI_Strings" in locale "de" becomes strings/de/UI_Strings.json under the data folder.
    std::filesystem::path file = DataFolder::Path() / "strings" / locale / (std::string(tableName) + ".json");
    if (!Files::Exists(file)) {
        // A gap in English is an error because no further language stands behind it; in other
        // locales it is expected.
        if (locale == Localization::kFallbackCode)
            Log::Error("String table '{}' has no English texts: {} is missing.", tableName, file.string());
        else
            Log::Debug("String table '{}' has no {} file; English texts stand in.", tableName, locale);
        return table;
    }
    std::string error;
    std::optional<std::string> text = Files::ReadAllText(file, &error);
    // Reading and parsing share one error string: when the read fails, parsing is skipped and the
    // read error is the one logged.
    std::optional<Json> json = text ? ParseJson(*text, &error) : std::nullopt;
    if (!json || !json->is_object()) {
        Log::Error("String table file {} cannot be read: {}", file.string(), json ? "not a JSON object" : error);
        return table;
    }
    // A value of the wrong type costs only its own key; the rest of the table still loads.
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it->is_string())
            table.texts[it.key()] = it->get<std::string>();
        else
            Log::Error("String table file {}: the text of '{}' is not a string and is skipped.", file.string(), it.key());
    }
    table.ok = true;
    return table;
}

// Reads the table if needed. The pointer leads into the store and lasts only as long as the table
// does, so callers copy the text at once.
const std::string* Find(const std::string& locale, std::string_view table, std::string_view key) {
    const Table& t = Get(locale, table);
    auto it = t.texts.find(std::string(key));
    return it != t.texts.end() ? &it->second : nullptr;
}

// The order is part of the interface: positions index this list, "de" being 2. English must stay
// first, since 0 is the starting selection and the one Reset returns to.
const std::vector<Locale>& AllLocales() {
    static const std::vector<Locale> locales = {
        {"en", "English"},        {"fr", "Français"}, {"de", "Deutsch"},   {"it", "Italiano"},
        {"pt", "Português"},      {"ru", "Русский"},  {"es", "Español"},   {"zh-Hans", "简体中文"},
        {"zh-Hant", "繁體中文"},
    };
    return locales;
}

}  // namespace

const std::vector<Locale>& Localization::Locales() { return AllLocales(); }
const Locale& Localization::SelectedLocale() { return AllLocales()[static_cast<std::size_t>(S().selected)]; }
int Localization::SelectedIndex() { return S().selected; }

// The match is exact, including case: "zh-Hans" is found, while "zh" and "zh-hans" give -1.
int Localization::IndexOf(std::string_view code) {
    const auto& locales = AllLocales();
    for (std::size_t i = 0; i < locales.size(); ++i)
        if (locales[i].code == code) return static_cast<int>(i);
    return -1;
}

bool Localization::SelectLocale(int index) {
    if (index < 0 || index >= static_cast<int>(AllLocales().size())) {
        Log::Error("There is no locale at position {}; the language stays {}.", index, SelectedLocale().code);
        return false;
    }
    Store& s = S();
    if (s.selected == index) return true;
    // Stored before the event is raised, so that listeners asking for texts already get the new
    // language.
    s.selected = index;
    Log::Info("Language changed to {}.", SelectedLocale().displayName);
    Changed().Invoke(SelectedLocale());
    return true;
}

bool Localization::SelectLocale(std::string_view code) {
    int index = IndexOf(code);
    if (index < 0) {
        Log::Error("Locale '{}' is not one of the game's languages; the language stays {}.", code, SelectedLocale().code);
        return false;
    }
    return SelectLocale(index);
}

Event<const Locale&>& Localization::LocaleChanged() { return Changed(); }

// The first variable that is set and not empty decides, even when it names a language the game
// lacks. "pt_BR.UTF-8" is cut at the underscore to "pt"; "C" becomes "c", which is not in the
// list, and gives "".
std::string Localization::SystemLocaleCode() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    if (!value) return "";
    std::string text(value);
    std::string language = text.substr(0, text.find_first_of("_.@-"));
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Chinese is settled before the list is searched, because the list has only the two scripts
    // and no plain "zh". The full text is examined, as the region was cut from language:
    // "zh_TW.UTF-8" gives "zh-Hant", "zh_CN.UTF-8" gives "zh-Hans".
    if (language == "zh") {
        bool traditional = text.find("TW") != std::string::npos || text.find("HK") != std::string::npos ||
                           text.find("MO") != std::string::npos || text.find("Hant") != std::string::npos;
        return traditional ? "zh-Hant" : "zh-Hans";
    }
    return IndexOf(language) >= 0 ? language : "";
}

std::string Localization::GetString(std::string_view table, std::string_view key) {
    const std::string& locale = SelectedLocale().code;
    if (const std::string* text = Find(locale, table, key)) return *text;
    if (locale != kFallbackCode)
        if (const std::string* text = Find(kFallbackCode, table, key)) return *text;
    // The line breaks keep different pairs apart: table "ab" with key "c" must not equal table "a"
    // with key "bc". With the locale included, a gap is logged once per language.
    std::string id = std::string(table) + "\n" + std::string(key) + "\n" + locale;
    if (S().warned.insert(id).second)
        Log::Warning("No text for '{}' in string table '{}' ({}); the key is shown.", key, table, locale);
    return std::string(key);
}

bool Localization::HasString(std::string_view table, std::string_view key) {
    return Find(SelectedLocale().code, table, key) || Find(kFallbackCode, table, key);
}

// Queued loads are marked released before they are dropped, so a handle still held elsewhere turns
// invalid and waiting on it runs no callback. The selection is set directly, without raising
// LocaleChanged.
void Localization::Reset() {
    Store& s = S();
    for (auto& state : s.pending) state->released = true;
    s.pending.clear();
    s.tables.clear();
    s.warned.clear();
    s.selected = 0;
}

// ---- table loads ----

bool StringTableHandle::valid() const { return state_ && !state_->released; }
bool StringTableHandle::isDone() const { return state_ && state_->done; }
bool StringTableHandle::succeeded() const { return valid() && state_->done && state_->ok; }

const std::string& StringTableHandle::table() const {
    static const std::string none;
    return state_ ? state_->table : none;
}
const std::string& StringTableHandle::locale() const {
    static const std::string none;
    return state_ ? state_->locale : none;
}

// Does the load inside this call, callbacks included. The state stays queued, and the next
// CompletePending passes over it because it is done.
void StringTableHandle::WaitForCompletion() {
    if (state_) StringTables::Finish(state_);
}

// On a finished load the callback runs before this returns. On an empty or released handle it is
// dropped.
void StringTableHandle::OnCompleted(StringTableCallback callback) {
    if (!valid() || !callback) return;
    if (state_->done)
        callback(*this);
    else
        state_->callbacks.push_back(std::move(callback));
}

// Two finished loads of one table hold it twice: the first Release leaves 1, the second reaches 0
// and erases the table. Released before completion, a load has no hold to return, and Finish will
// not read the table for it.
void StringTableHandle::Release() {
    if (!state_ || state_->released) return;
    state_->released = true;
    state_->callbacks.clear();
    if (!state_->holding) return;
    state_->holding = false;
    Store& s = S();
    auto it = s.tables.find({state_->locale, state_->table});
    if (it != s.tables.end() && --it->second.holds <= 0) s.tables.erase(it);
}

StringTableHandle StringTables::LoadAsync(std::string_view table, StringTableCallback completed) {
    return LoadAsync(table, Localization::SelectedLocale().code, std::move(completed));
}

// Reads nothing and calls nothing yet, even when the table is already in memory; an unknown locale
// is reported by Finish.
StringTableHandle StringTables::LoadAsync(std::string_view table, std::string_view locale, StringTableCallback completed) {
    auto state = std::make_shared<StringTableHandle::State>();
    state->table = std::string(table);
    state->locale = std::string(locale);
    if (completed) state->callbacks.push_back(std::move(completed));
    S().pending.push_back(state);
    // Asks for the service that completes loads each frame. Without a world, the load waits for
    // WaitForCompletion or a direct CompletePending.
    if (World* world = World::TryCurrent()) world->GetService<TablePump>();
    return StringTableHandle(state);
}

bool StringTables::IsLoaded(std::string_view table, std::string_view locale) {
    return S().tables.count({std::string(locale), std::string(table)}) != 0;
}

void StringTables::CompletePending() {
    Store& s = S();
    // Taken out of the store first, because a callback may call LoadAsync and grow the queue
    // during the loop. Such loads wait for the next call.
    auto batch = std::move(s.pending);
    s.pending.clear();
    for (const auto& state : batch) Finish(state);
}

void StringTables::Finish(const std::shared_ptr<StringTableHandle::State>& state) {
    if (state->done) return;
    // Set before any callback runs, so a callback that waits on its own handle returns at once
    // instead of finishing the load twice.
    state->done = true;
    if (state->released) return;
    if (Localization::IndexOf(state->locale) < 0) {
        Log::Error("String table '{}' cannot be loaded for '{}': no such locale.", state->table, state->locale);
    } else {
        Table& table = Get(state->locale, state->table);
        // Counted even when the file could not be read, so that Release has a matching hold to
        // give back.
        ++table.holds;
        state->holding = true;
        state->ok = table.ok;
        if (!table.ok && state->locale != Localization::kFallbackCode) {
            // Texts the locale lacks come from English; the table is usable when English has it.
            Table& english = Get(Localization::kFallbackCode, state->table);
            state->ok = english.ok;
        }
    }
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    StringTableHandle handle(state);
    for (auto& callback : callbacks) {
        // A callback may release the handle; the remaining ones are then not called.
        if (state->released) break;
        if (callback) callback(handle);
    }
}

// ---- localized strings ----

LocalizedString::LocalizedString(std::string table, std::string key) : table_(std::move(table)), key_(std::move(key)) {
    Listen();
}

// Subscribers stay with the original. The copy needs its own listener, since the original's
// captures the original's address.
LocalizedString::LocalizedString(const LocalizedString& other)
    : table_(other.table_), key_(other.key_), arguments_(other.arguments_) {
    Listen();
}

LocalizedString& LocalizedString::operator=(const LocalizedString& other) {
    if (this != &other) {
        table_ = other.table_;
        key_ = other.key_;
        arguments_ = other.arguments_;
        Listen();
    }
    return *this;
}

LocalizedString::~LocalizedString() = default;

void LocalizedString::Listen() {
    // Several paths lead here, and a second subscription would announce each change twice. A
    // default-constructed label starts listening once it is given a reference.
    if (localeListener_) return;
    // A label destroyed while the change is announced is disconnected, so it is not called.
    localeListener_ = Changed().Subscribe([this](const Locale&) { Announce(); });
}

void LocalizedString::SetReference(std::string table, std::string key) {
    table_ = std::move(table);
    key_ = std::move(key);
    Listen();
    Announce();
}

void LocalizedString::SetArguments(std::vector<FormatArg> arguments) {
    arguments_ = std::move(arguments);
    Announce();
}

std::string LocalizedString::GetText() const {
    if (IsEmpty()) return "";
    std::string text = Localization::GetString(table_, key_);
    // Without arguments the text skips formatting, so a "{0}" in it stays as written.
    return arguments_.empty() ? text : FormatWith(text, arguments_);
}

void LocalizedString::Announce() {
    // With nobody listening the lookup is skipped, which also avoids reading a table or logging a
    // gap for a text no one shows.
    if (textChanged_.empty()) return;
    textChanged_.Invoke(GetText());
}

}  // namespace Duskreach::Engine
