/*
 * Reloads the string tables and keeps one flag, localePreloaded_, that is both the public ready
 * signal and the gate between reloads. A locale change or the language event goes through
 * StartReload into the Reload routine, which waits for the flag, lowers it, releases the old
 * handles and requests every table. Each finished load reports to TableArrived, which counts down
 * remaining_ and raises the flag again at zero.
 */
#include "foundation/text/locale_preloader.h"

#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

#include <vector>

namespace Duskreach::Foundation {

const std::array<std::string_view, 14>& LocalePreloader::TableNames() {
    static const std::array<std::string_view, 14> names = {
        Settings::uiStringsTableDb,   Settings::rarityTableDb,        Settings::statsTableDb,
        Settings::charactersTableDb,  Settings::gearTableDb,          Settings::itemTableDb,
        Settings::gearSetTableDb,     Settings::questTableDb,         Settings::glyphTableDb,
        Settings::blessingsTableDb,   Settings::skillUpgradesTableDb, Settings::statisticsTableDb,
        Settings::tutorialTableDb,    Settings::achievementsTableDb};
    return names;
}

void LocalePreloader::OnInstanceCreate() {
    Keep(Engine::Localization::LocaleChanged().Subscribe(this, &LocalePreloader::HandleLocaleChanged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &LocalePreloader::HandleGameEvent));
    // Nothing is requested yet, so the first Reload finds the gate open and need not wait.
    localePreloaded_ = true;
}

void LocalePreloader::OnInstanceDestroy() {
    ReleaseTables();
}

void LocalePreloader::HandleLocaleChanged(const Engine::Locale&) { StartReload(); }

void LocalePreloader::HandleGameEvent(std::string_view name) {
    if (Utils::Is(name, Settings::languageLoaded) && Utils::InLoginScene()) StartReload();
}

void LocalePreloader::StartReload() { Engine::Routines::Start(*this, Reload()); }

Engine::Routine LocalePreloader::Reload() {
    // Reloads run one after another: each waits for the one under way to have all its tables.
    if (!localePreloaded_) co_await Engine::WaitUntil([this] { return localePreloaded_; });
    localePreloaded_ = false;
    ++reloadsStarted_;
    ReleaseTables();
    // Set to the full count before the first request, so the flag can rise only at the fourteenth
    // arrival and not after the first few.
    remaining_ = static_cast<int>(TableNames().size());
    for (std::string_view name : TableNames()) {
        std::string table(name);
        // Completion runs at a later frame start, never inside this loop.
        handles_[table] = Engine::StringTables::LoadAsync(table, [this, table](const Engine::StringTableHandle& h) {
            TableArrived(table, h.succeeded());
        });
    }
}

void LocalePreloader::TableArrived(const std::string& table, bool succeeded) {
    if (!succeeded) Engine::Log::Error("Failed to load table {}", table);
    // With nothing outstanding an arrival changes nothing, which keeps the count from going below
    // zero.
    if (remaining_ > 0 && --remaining_ == 0) localePreloaded_ = true;
}

void LocalePreloader::ReleaseTables() {
    // The names are copied first because erasing a map entry while a range-for stands on it would
    // invalidate the loop's iterator.
    std::vector<std::string> names;
    for (const auto& [name, handle] : handles_) names.push_back(name);
    for (const std::string& name : names) {
        Engine::StringTableHandle& handle = handles_[name];
        if (handle.valid()) handle.Release();
        handles_.erase(name);
    }
    handles_.clear();
}

}  // namespace Duskreach::Foundation
