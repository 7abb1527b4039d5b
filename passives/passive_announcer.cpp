/*
 * Keeps a log of announced passives and forwards each announcement to the HUD as an event.
 * Announcing replaces the earlier entry of the same name and row, withdrawing removes the name
 * from both rows, and replaying shows the live entries to a row that came up late. The log is one
 * static list for the whole process.
 */
#include "passives/passive_announcer.h"

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/game_static_events.h"
#include "passives/i_passive_displayable.h"
#include "passives/passive_ability.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Passives {

namespace {

// A passive held by shared ownership is kept by a weak pointer: a grade that re-tunes the component
// frees the one announced before it.
struct Announced {
    Engine::Handle<Engine::Component> life;
    IPassiveDisplayable* component = nullptr;
    const PassiveAbility* passive = nullptr;
    std::weak_ptr<const PassiveAbility> owner;
    bool owned = false;
    std::string name;
    bool blessing = false;

    // A passive without a shared owner is judged by its component alone, so it must outlive that
    // component.
    bool Alive() const { return life && (!owned || !owner.expired()); }
};

std::vector<Announced>& Log() {
    static std::vector<Announced> log;
    return log;
}

}  // namespace

void AnnouncePassive(IPassiveDisplayable* component, const PassiveAbility* passive, bool blessing) {
    if (!passive) return;
    auto& log = Log();
    // Gone components leave; one entry per passive name and row.
    std::erase_if(log, [&](const Announced& a) {
        return !a.Alive() || (a.blessing == blessing && a.name == passive->passiveName);
    });
    // A null component, or one that is not an engine component, has no lifetime to watch. It is
    // not logged and cannot be replayed, but its event still goes out.
    if (auto* life = dynamic_cast<Engine::Component*>(component)) {
        std::weak_ptr<const PassiveAbility> owner = passive->weak_from_this();
        const bool owned = !owner.expired();
        log.push_back({life, component, passive, std::move(owner), owned, passive->passiveName, blessing});
    }
    if (blessing)
        Foundation::GameStaticEvents::InvokePassiveAbilityDisplayEvent(component, passive);
    else
        Foundation::GameStaticEvents::InvokePassiveDisplayEvent(component, passive);
}

void WithdrawPassive(const std::string& passiveName) {
    std::erase_if(Log(), [&](const Announced& a) { return !a.Alive() || a.name == passiveName; });
    Foundation::GameStaticEvents::InvokePassiveSlotRemoveEvent(passiveName);
}

void ReplayAnnouncedPassives(bool blessing, const std::function<void(IPassiveDisplayable*, const PassiveAbility*)>& show) {
    // Works on a copy because show may announce or withdraw passives, which would change the log
    // during the loop. Alive is checked at each entry's turn, so one that dies midway is skipped.
    const std::vector<Announced> log = Log();
    for (const Announced& a : log)
        if (a.Alive() && a.blessing == blessing) show(a.component, a.passive);
}

}  // namespace Duskreach::Passives
