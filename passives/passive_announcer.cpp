#include "passives/passive_announcer.h"

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/game_static_events.h"
#include "passives/i_passive_displayable.h"
#include "passives/passive_ability.h"

#include <algorithm>
#include <vector>

namespace Duskreach::Passives {

namespace {

struct Announced {
    Engine::Handle<Engine::Component> life;
    IPassiveDisplayable* component = nullptr;
    const PassiveAbility* passive = nullptr;
    bool blessing = false;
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
        return !a.life || (a.blessing == blessing && a.passive->passiveName == passive->passiveName);
    });
    if (auto* life = dynamic_cast<Engine::Component*>(component)) log.push_back({life, component, passive, blessing});
    if (blessing)
        Foundation::GameStaticEvents::InvokePassiveAbilityDisplayEvent(component, passive);
    else
        Foundation::GameStaticEvents::InvokePassiveDisplayEvent(component, passive);
}

void WithdrawPassive(const std::string& passiveName) {
    std::erase_if(Log(), [&](const Announced& a) { return !a.life || a.passive->passiveName == passiveName; });
    Foundation::GameStaticEvents::InvokePassiveSlotRemoveEvent(passiveName);
}

void ReplayAnnouncedPassives(bool blessing, const std::function<void(IPassiveDisplayable*, const PassiveAbility*)>& show) {
    const std::vector<Announced> log = Log();
    for (const Announced& a : log)
        if (a.life && a.blessing == blessing) show(a.component, a.passive);
}

}  // namespace Duskreach::Passives
