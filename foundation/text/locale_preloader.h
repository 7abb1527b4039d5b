#pragma once
// Loads the game's fourteen string tables of the selected language again after every language
// change, and says through LocalePreloaded when all of them are in. The first-start language
// choice, the title scene and every scene load wait for it. One instance for the whole
// process; "LanguageLoaded" also starts a reload, but only in the title scene.
//
// A table that fails to load is logged and counted as arrived, so that nobody waits for good.
#include "engine/text/localization.h"
#include "engine/save/persistent_singleton.h"
#include "engine/flow/routine.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace Duskreach::Foundation {

class LocalePreloader : public Engine::PersistentSingleton<LocalePreloader> {
public:
    static constexpr const char* kObjectName = "LocalePreloader";
    static const std::array<std::string_view, 14>& TableNames();

    bool LocalePreloaded() const { return localePreloaded_; }
    // True without a preloader: nothing is then being loaded.
    static bool Ready() {
        const LocalePreloader* p = TryInstance();
        return !p || p->LocalePreloaded();
    }
    // How many reloads have started (tests and diagnostics).
    int reloadsStarted() const { return reloadsStarted_; }

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    void HandleLocaleChanged(const Engine::Locale& locale);
    void HandleGameEvent(std::string_view name);
    void StartReload();
    Engine::Routine Reload();
    void ReleaseTables();
    void TableArrived(const std::string& table, bool succeeded);

    bool localePreloaded_ = true;
    int remaining_ = 0;
    int reloadsStarted_ = 0;
    std::map<std::string, Engine::StringTableHandle> handles_;
};

}  // namespace Duskreach::Foundation
