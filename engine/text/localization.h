#pragma once
// Player-facing texts. String tables are flat JSON objects of key -> text at
// data/strings/<locale code>/<Table>.json. A text the selected locale lacks comes from English;
// a key no table has is logged and shown as the key itself, so a gap never hides a label.
// Table loads are asynchronous like asset loads: they complete at the start of a later frame
// or at once through WaitForCompletion.
#include "engine/core/event.h"
#include "engine/text/format.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

struct Locale {
    std::string code;
    std::string displayName;
    bool operator==(const Locale&) const = default;
};

class Localization {
public:
    static constexpr const char* kFallbackCode = "en";

    // "en", "fr", "de", "it", "pt", "ru", "es", "zh-Hans", "zh-Hant", in that order.
    static const std::vector<Locale>& Locales();
    static const Locale& SelectedLocale();
    static int SelectedIndex();
    // Position of a code in the list, or -1.
    static int IndexOf(std::string_view code);
    // A change announces itself through LocaleChanged; selecting the selected locale does not.
    // An unknown code or position is logged and changes nothing.
    static bool SelectLocale(std::string_view code);
    static bool SelectLocale(int index);
    static Event<const Locale&>& LocaleChanged();
    // The locale the system's language settings ask for ("de" for de_DE.UTF-8), or "" when
    // they name none of ours.
    static std::string SystemLocaleCode();

    // The text of key in table, in the selected locale; up to four arguments fill "{0}".."{3}".
    static std::string GetString(std::string_view table, std::string_view key);
    template <class... A>
    static std::string GetString(std::string_view table, std::string_view key, const A&... args) {
        static_assert(sizeof...(A) <= 4, "a text takes at most four arguments");
        return FormatWith(GetString(table, key), std::vector<FormatArg>{FormatArg(args)...});
    }
    // The selected locale or English has the key.
    static bool HasString(std::string_view table, std::string_view key);

    // Back to English with nothing loaded (tests).
    static void Reset();
};

class StringTableHandle;
using StringTableCallback = std::function<void(const StringTableHandle&)>;

class StringTableHandle {
public:
    StringTableHandle() = default;
    struct State;

    bool valid() const;
    bool isDone() const;
    // Done, and the table has texts for its locale or in English.
    bool succeeded() const;
    const std::string& table() const;
    const std::string& locale() const;
    void WaitForCompletion();
    void OnCompleted(StringTableCallback callback);
    // The table stays in memory while any load of it is held.
    void Release();

private:
    friend class StringTables;
    explicit StringTableHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class StringTables {
public:
    // For the selected locale.
    static StringTableHandle LoadAsync(std::string_view table, StringTableCallback completed = {});
    static StringTableHandle LoadAsync(std::string_view table, std::string_view locale, StringTableCallback completed = {});
    static bool IsLoaded(std::string_view table, std::string_view locale);
    static void CompletePending();

private:
    friend class StringTableHandle;
    static void Finish(const std::shared_ptr<StringTableHandle::State>& state);
};

// A reference to one text (table and key, with arguments) that announces when its text
// changes: on a locale change or new arguments.
class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string key);
    LocalizedString(const LocalizedString& other);
    LocalizedString& operator=(const LocalizedString& other);
    ~LocalizedString();

    const std::string& table() const { return table_; }
    const std::string& key() const { return key_; }
    bool IsEmpty() const { return table_.empty() || key_.empty(); }
    void SetReference(std::string table, std::string key);
    void SetArguments(std::vector<FormatArg> arguments);
    std::string GetText() const;

    // Raised with the new text.
    Event<const std::string&>& TextChanged() { return textChanged_; }

private:
    void Listen();
    void Announce();

    std::string table_;
    std::string key_;
    std::vector<FormatArg> arguments_;
    Event<const std::string&> textChanged_;
    Connection localeListener_;
};

}  // namespace Duskreach::Engine
