/*
 * Turns the player's reactions into chain stacks, a buff and a delayed area explosion. The asset
 * is read from JSON and, when the set takes effect, installs a component on the user and hands it
 * its values. The component then listens for reactions, and each accepted one starts its own
 * Explode routine, so several explosions can be pending at once. Damage dealt is added to the
 * component's totals, which its description prints.
 */
#include "set_effects/arcanum_calamity.h"

#include "combat/action_chain_manager.h"
#include "combat/entity_stats.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetArcanumCalamity::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearArcanumCalamityComponent>(user, "ArcanumCalamityGearSet");
    // Without a component there is nothing to set up or announce.
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant), true);
}

std::string GearSetArcanumCalamity::GetDescription() const {
    // The radius is multiplied by 100 for the text: the default 2 reads as 200.
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), additionalReactionChain, radius * 100.f) +
           "\n" + buffParameters.GetDescription() + damageParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetArcanumCalamity::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetArcanumCalamity>();
    asset->ReadCommon(data);
    ReadMember(data, "damageParameters", asset->damageParameters);
    ReadMember(data, "buffParameters", asset->buffParameters);
    ReadMember(data, "additionalReactionChain", asset->additionalReactionChain);
    ReadMember(data, "radius", asset->radius);
    return asset;
}

void GearArcanumCalamityComponent::InitializeComponent(const GearSetArcanumCalamity& asset) {
    // Outside a run scene the values stay at zero and no reaction is listened for.
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    damageParameters_ = asset.damageParameters;
    buffParameters_ = asset.buffParameters;
    additionalReactionChain_ = asset.additionalReactionChain;
    radius_ = asset.radius;
    Keep(Foundation::GameStaticEvents::OnReactionTriggered.Subscribe(this, &GearArcanumCalamityComponent::OnReactionTriggered));
}

void GearArcanumCalamityComponent::OnReactionTriggered(const Combat::Reaction*, Combat::EntityStats* applier, Combat::EntityStats* target) {
    // Reactions applied by others, or without a target to explode around, are ignored.
    if (!IsPlayer(applier) || !target) return;
    if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ReactionChained(additionalReactionChain_);
    if (Player::Character* c = character()) buffParameters_.ActivateEffects(c);
    // The position is taken now, so the explosion stays where the reaction happened even if the
    // enemy moves or is gone by then.
    Engine::Routines::Start(*this, Explode(this, target->object().position()));
}

// Static with a handle to the component, because the component may be destroyed during the wait;
// the handle is tested before its first use afterwards.
Engine::Routine GearArcanumCalamityComponent::Explode(Engine::Handle<GearArcanumCalamityComponent> self, Engine::Vec3 at) {
    co_await Engine::WaitSeconds(GearSetArcanumCalamity::kExplosionDelay);
    if (!self) co_return;
    Combat::EntityStats* player = self->playerStats();
    // Made after the wait, with the player's stats object as found then, and shared by all the
    // strikes of this explosion.
    const Combat::DamageParameters param = SkillDamageCopy(self->damageParameters_, player);
    self->look.Play(at, self->radius_);
    ForEnemiesWithin(at, self->radius_, GearSetArcanumCalamity::kTargets, [&](Combat::EnemyEntity& enemy) {
        // A strike that returns 0 is left out of the totals.
        if (const int dealt = Strike(param, player, enemy, Player::PassiveCategory::None)) self->Count(dealt);
    });
}

std::string GearArcanumCalamityComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_ArcanumCalamity_02", "Table_GearSets"), additionalReactionChain_, radius_ * 100.f);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
