/*
 * Reads, describes and installs a set ability whose boosts stack up, with further boosts at full
 * stacks. The stacking itself is left to a component that the installer puts on a holder object;
 * this code creates the holder, announces the component, and cleans up if there is none.
 * Description and installation both work from the data that the registered factory has checked.
 */
#include "gear/gear_set_stacking_buffs.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_component.h"
#include "player/character.h"

#include <cmath>
#include <utility>

namespace Duskreach::Gear {

namespace {

std::string BoostLine(const Combat::StatBoost& boost) {
    using Foundation::Utils;
    const bool perSecond = boost.stat == Combat::Stats::MP_REGEN || boost.stat == Combat::Stats::HP_REGEN;
    // The three format sections cover positive, negative and zero, so 5 regeneration reads "+5/s"
    // and 12.5 of another stat reads "+12.5%". The percent sign stands outside the braces and does
    // not scale the value.
    return Foundation::GetStatText(boost.stat, Utils::StatPercentage(boost.stat)) + ": <color=#FFB51F>" +
           Engine::Format(perSecond ? "{0:+#;-#;0}/s" : "{0:+0.0;-0.0;0.0}%", boost.boostValue) + "</color>\n";
}

// A missing list means no boosts, but an entry lacking its stat or value throws, which the factory
// turns into a failed read.
std::vector<Combat::StatBoost> ReadBoosts(const Engine::Json& data, const char* key) {
    std::vector<Combat::StatBoost> boosts;
    for (const Engine::Json& entry : data.value(key, Engine::Json::array())) {
        const int stat = entry.at("stat").get<int>();
        if (stat < 0 || stat >= Combat::kStatCount) throw std::runtime_error("a stat is out of range");
        boosts.push_back({static_cast<Combat::Stats>(stat), entry.at("boostValue").get<float>()});
    }
    return boosts;
}

}  // namespace

void GearSetStackingBuffs::ExecutePassiveAbility(Engine::Object& user) const {
    if (!user.GetComponent<Player::Character>()) {
        Engine::Log::Error("Character component not found on user");
        return;
    }
    if (!installer) {
        static bool told = false;
        // The flag is shared by all abilities of this class, and exchange returns its old value,
        // so the warning appears once per run of the program.
        if (!std::exchange(told, true))
            Engine::Log::Warning("{}: the stacking-buff component is not in the game yet; the tier gives its other abilities.", name);
        return;
    }
    Engine::Object* parent = &user;
    if (const GearComponent* gear = user.GetComponent<GearComponent>())
        if (Engine::Object* anchor = gear->GearComponentsAnchor()) parent = anchor;
    // The installer needs the holder to exist first. If it returns nothing, the holder is
    // destroyed again and no activation is announced.
    Engine::Object& holder = user.world().CreateObject(kObjectName, parent);
    if (IGearSetRemovable* component = installer(holder, *this))
        Foundation::GameStaticEvents::InvokeGearSetActivatedEvent(component);
    else
        user.world().Destroy(holder);
}

std::string GearSetStackingBuffs::GetDescription() const {
    using Foundation::Utils;
    // The localized text receives the duration as {0} and the stack limit as {1}; the full-stacks
    // text below receives the limit as {0}.
    std::string text = Engine::Format(Utils::LocalizeString("GS_WargodBless_01", "Table_GearSets"), stackDuration, maxStacks) + "\n";
    for (const Combat::StatBoost& boost : stackableStatBoost) text += BoostLine(boost);
    const std::string full = descriptionKey.entry.empty() ? std::string()
                                                          : Utils::LocalizeString(descriptionKey.entry, descriptionKey.table);
    text += (full.empty() ? std::string() : Engine::Format(full, maxStacks)) + "\n";
    for (const Combat::StatBoost& boost : fullStacksBoost) text += BoostLine(boost);
    return text + "\n" + Utils::LocalizeString("GS_WargodBless_03", "Table_GearSets");
}

void GearSetStackingBuffs::Register() {
    GearSetAbilities::Register(kKind, [](const Engine::Json& data) -> std::shared_ptr<const GearSetAbility> {
        auto buffs = std::make_shared<GearSetStackingBuffs>();
        try {
            buffs->stackableStatBoost = ReadBoosts(data, "stackableStatBoost");
            buffs->fullStacksBoost = ReadBoosts(data, "fullStacksBoost");
            buffs->stackDuration = data.value("stackDuration", 0.f);
            buffs->maxStacks = data.value("maxStacks", 0);
            // The finite test is needed because NaN compares false with everything and would pass
            // the negative check. Zero is accepted for both values.
            if (!std::isfinite(buffs->stackDuration) || buffs->stackDuration < 0.f || buffs->maxStacks < 0)
                throw std::runtime_error("stackDuration and maxStacks must not be negative");
            // The key is optional; without an entry the description has a blank line in place of
            // the full-stacks text.
            if (auto it = data.find("descriptionKey"); it != data.end()) {
                buffs->descriptionKey.table = it->value("table", std::string("Table_GearSets"));
                buffs->descriptionKey.entry = it->value("entry", std::string());
            }
        } catch (const std::exception& e) {
            Engine::Log::Error("GearSetStackingBuffs: {}", e.what());
            return nullptr;
        }
        return buffs;
    });
}

}  // namespace Duskreach::Gear
