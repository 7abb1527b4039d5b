/*
 * Answers listed reactions caused by the player with healing, mana and a buff. OnReactionTriggered
 * does the work behind two independent flags, canRecover_ and canBuff_; RecoverGate and BuffGate
 * close them and open them again after their cooldowns. The recovery gate counts down frame by
 * frame because its remaining time is displayed, while the buff gate is a single wait. The
 * recovered totals feed the description and the saved passive data.
 */
#include "set_effects/ocean_heart.h"

#include "combat/health.h"
#include "combat/heal_type.h"
#include "combat/mana.h"
#include "combat/reaction.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>

namespace Duskreach::SetEffects {

void GearSetOceanHeart::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearOceanHeartComponent>(user, "OceanHeartGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetOceanHeart::GetDescription() const {
    return "\n" +
           Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), hpToRecover, mpToRecover, recoverCooldown) +
           "\n" + buffParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetOceanHeart::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetOceanHeart>();
    asset->ReadCommon(data);
    ReadMember(data, "reactionTypes", asset->reactionTypes);
    ReadMember(data, "buffParameters", asset->buffParameters);
    ReadMember(data, "hpToRecover", asset->hpToRecover);
    ReadMember(data, "mpToRecover", asset->mpToRecover);
    ReadMember(data, "recoverCooldown", asset->recoverCooldown);
    ReadMember(data, "buffCooldown", asset->buffCooldown);
    return asset;
}

void GearOceanHeartComponent::InitializeComponent(const GearSetOceanHeart& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    reactionTypes_ = asset.reactionTypes;
    buffParameters_ = asset.buffParameters;
    // Percentages become fractions here, 5 to 0.05; GetDescription multiplies them back for
    // display.
    hpToRecover_ = asset.hpToRecover / 100.f;
    mpToRecover_ = asset.mpToRecover / 100.f;
    recoverCooldown_ = asset.recoverCooldown;
    buffCooldown_ = asset.buffCooldown;
    // This reset means LoadPassiveData has to run after initialization, or the loaded totals are
    // lost.
    hpRecovered_ = mpRecovered_ = 0;
    canRecover_ = canBuff_ = true;
    Keep(Foundation::GameStaticEvents::OnReactionTriggered.Subscribe(this, &GearOceanHeartComponent::OnReactionTriggered));
}

// The two gates are tested separately, so one reaction may trigger both effects, one or neither.
// With cooldowns of 3 and 8 seconds, reactions at 0, 4 and 9 seconds all recover, but the buff is
// given at 0 and 9.
void GearOceanHeartComponent::OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats*) {
    if (!reaction || !IsPlayer(applier)) return;
    if (std::find(reactionTypes_.begin(), reactionTypes_.end(), reaction->reactionType) == reactionTypes_.end()) return;
    Player::Character* c = character();
    if (!c) return;
    if (canRecover_) {
        look.Play(c->object().position());
        if (Combat::Health* health = c->health.get()) {
            // Rounded to a whole number so that the amount healed and the integer total agree: 5
            // percent of 1225 is 61.25, so 61. The total grows by this computed amount, whatever
            // Heal makes of it.
            const int heal = RoundHalfEven(static_cast<double>(hpToRecover_) * health->GetMaxHP());
            health->Heal(static_cast<float>(heal), Combat::HealType::HealFromAbility);
            hpRecovered_ += heal;
        }
        if (Combat::Mana* mana = c->mana.get()) {
            const int mp = RoundHalfEven(static_cast<double>(mpToRecover_) * mana->GetMaxMp());
            mana->GainMana(mp);
            mpRecovered_ += mp;
        }
        // The cooldown begins even if the character has no health or mana component.
        recoverRoutine_.Kill();
        recoverRoutine_ = Engine::Routines::Start(*this, RecoverGate(this));
    }
    if (canBuff_) {
        buffParameters_.ActivateEffects(c);
        buffRoutine_.Kill();
        buffRoutine_ = Engine::Routines::Start(*this, BuffGate(this));
    }
}

// Closes the gate, then counts down by frame time. A cooldown of zero skips the loop and reopens
// the gate at once.
Engine::Routine GearOceanHeartComponent::RecoverGate(Engine::Handle<GearOceanHeartComponent> self) {
    self->canRecover_ = false;
    self->currentCdTimer_ = self->recoverCooldown_;
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        // The component may have been destroyed while waiting for the frame, so the handle is
        // tested before the timer is touched.
        if (self) self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // The last frame usually overshoots: 0.01 left minus a frame of 0.016 is -0.006, which the
    // display would show as a negative time.
    self->currentCdTimer_ = 0.f;
    self->canRecover_ = true;
}

Engine::Routine GearOceanHeartComponent::BuffGate(Engine::Handle<GearOceanHeartComponent> self) {
    self->canBuff_ = false;
    co_await Engine::WaitSeconds(self->buffCooldown_);
    if (self) self->canBuff_ = true;
}

// Stops both waits where they stand. The flags keep their values; InitializeComponent is what sets
// them to true again.
void GearOceanHeartComponent::UndoEffect() {
    recoverRoutine_.Kill();
    buffRoutine_.Kill();
}

std::string GearOceanHeartComponent::GetDescription() {
    using Foundation::Utils;
    sb_ = Engine::Format(Utils::LocalizeString("GS_OceanHeart_02", "Table_GearSets"), hpToRecover_ * 100.f, mpToRecover_ * 100.f, recoverCooldown_) +
          "\n" +
          Engine::Format("\n{1}: <color=#34FF4B>{0}</color>", Utils::FormatNumber10k(hpRecovered_, 1),
                         Utils::LocalizeString("GearSetHealings", "Table_GearSets")) +
          Engine::Format("\n{1}: <color=#26C9FF>{0}</color>.", Utils::FormatNumber10k(mpRecovered_, 1),
                         Utils::LocalizeString("GearSetMpRecover", "Table_GearSets"));
    return sb_;
}

}  // namespace Duskreach::SetEffects
