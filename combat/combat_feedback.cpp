/*
 * Turns the combat events of one entity into visible feedback: pooled floating texts, a material
 * flash and a shake. Subscribe wires the handlers; a hit or heal then takes two separate ways, a
 * flash routine and a text, each with its own conditions. The member reaction_ links events: a
 * reaction sets it, and the next damage text uses its colour where the damage type fits and clears
 * it. While isFrozen_ is set no new flash starts, and at most one flash routine runs at a time.
 * OnCreate must run before OnEnable, since Subscribe reads isPlayer_, and OnStart fills in the
 * text colours.
 */
#include "combat/combat_feedback.h"

#include "combat/feedback_text.h"
#include "combat/health.h"
#include "combat/reaction.h"
#include "combat/enemy_details_so.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer_component.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/flow/tweens.h"
#include "foundation/resources/game_resources.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "combat/character_events.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/settings/setting_queries.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Combat {
namespace {

using Foundation::FeedbackEffectType;
using Foundation::SettingsType;
using Foundation::Utils;

// The table follows the numeric order of ReactionType, so a new or moved enumerator needs the same
// change here and in the bound. Index 2 gives Eruption; 12 and anything outside 0 to 12 give None.
const char* ReactionName(ReactionType type) {
    static const char* const names[] = {"Quench", "Ignite",    "Eruption",  "Vaporize", "Freeze", "Landslide", "Blaze",
                                        "Gale",   "Sandstorm", "Melt",      "Quicksand", "Erode", "None"};
    const int i = static_cast<int>(type);
    return i >= 0 && i <= 12 ? names[i] : "None";
}

int Filter() {
    const Foundation::GameSettings* settings = Foundation::GameSettings::TryInstance();
    return settings ? settings->GetValueSetting(SettingsType::PlayerDamageFilter) : 0;
}

}  // namespace

// Set-up.

void CombatFeedback::OnCreate() {
    hitEffectBlend_ = Engine::Shader::PropertyToID("_HitEffectBlend");
    FeedbackText::RegisterTemplate();
    isPlayer_ = static_cast<bool>(characterEvents);
    if (!spriteRenderer) spriteRenderer = object().GetComponentInChildren<Engine::RendererComponent>(true);
    if (Engine::RendererComponent* renderer = spriteRenderer.get()) {
        auto current = renderer->material();
        defaultMat_ = current ? Engine::Material::CopyOf(*current) : std::make_shared<Engine::Material>();
    }
    // The flash writes its blend value into this material, so it works on a copy; writing to the
    // shared asset would show on everything else that uses it. With no asset set the copy stays
    // null and that kind of flash is skipped.
    if (damageMat) damageMaterial_ = Engine::Material::CopyOf(*damageMat);
    if (healMat) healMaterial_ = Engine::Material::CopyOf(*healMat);
}

void CombatFeedback::OnEnable() { Subscribe(); }
void CombatFeedback::OnStart() { feedbackConfig_ = Foundation::GameResources::Instance().feedbackTextConfig; }

void CombatFeedback::Subscribe() {
    // Keep holds on to each scoped connection; letting one go would end that subscription. Without
    // a hub the player's subscriptions further down are still made.
    if (CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnTakeDamage.Subscribe(this, &CombatFeedback::CombatEvents_OnTakeDamage));
        Keep(hub->OnHeal.Subscribe(this, &CombatFeedback::CombatEvents_OnHeal));
        Keep(hub->OnLifeSteal.Subscribe(this, &CombatFeedback::CombatEvents_OnLifeSteal));
        Keep(hub->OnDamageDodged.Subscribe(this, &CombatFeedback::CombatEvents_OnDamageImmune));
        Keep(hub->OnSpawnFeedbackText.Subscribe(this, &CombatFeedback::CharacterEvents_OnSpawnFeedbackText));
        Keep(hub->OnReactionTriggered.Subscribe(this, &CombatFeedback::OnReactionTriggeredEvent));
        Keep(hub->OnReactionFeedback.Subscribe(this, &CombatFeedback::CombatEvents_OnReactionFeedback));
        Keep(hub->OnConditionApplied.Subscribe(this, &CombatFeedback::CombatEvents_OnFreeze));
        Keep(hub->OnConditionRemoved.Subscribe(this, &CombatFeedback::CombatEvents_OnUnfreeze));
        Keep(hub->OnEnemySpawned.Subscribe(this, &CombatFeedback::CombatEvents_OnEnemySpawned));
        Keep(hub->OnDestroy.Subscribe(this, &CombatFeedback::OnDestroyHandle));
    }
    if (isPlayer_) {
        if (Player::CharacterEvents* own = characterEvents.get())
            Keep(own->OnManaChanged.Subscribe(this, &CombatFeedback::CharacterEvents_OnManaChanged));
        Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &CombatFeedback::OnGameEventHandler));
    }
}

// Rules.

bool CombatFeedback::DisplayDamage(int damage) const {
    // Damage on the player depends on one switch and ignores the threshold. For others the amount
    // must also reach it: with a filter of 100, 99 stays hidden and 100 is shown.
    if (isPlayer_) return Foundation::IsOn(SettingsType::ShowDamageOnPlayer);
    return Foundation::IsOn(SettingsType::ShowPlayerDamage) && damage >= Filter();
}

Engine::Color CombatFeedback::GetDamageColor(const DamageResult& damage, bool overPlayer) const {
    const Foundation::FeedbackTextSettings& c = feedbackConfig_;
    switch (damage.damageType) {
        case DamageType::Physical: return overPlayer ? c.playerPhysicalDamageColor : c.defaultPhysicalDamageColor;
        case DamageType::Magical: return overPlayer ? c.playerElementalDamageColor : c.defaultElementalDamageColor;
        case DamageType::Poison: return c.poisonDamageColor;
        case DamageType::Bleed: return c.bleedDamageColor;
        case DamageType::Decay: return c.decayDamageColor;
        case DamageType::Burn: return c.burnDamageColor;
        // Reagent, Reaction and Adaptive end here. For the first two, SpawnDamageText then
        // replaces this colour with that of the remembered reaction, if there is one.
        default: return c.reactionColor;
    }
}

// Stretches the display of big hits: up to 262144 damage the factor stays 1, 393216 gives 1.5, and
// from 524288 on it is 2.
float CombatFeedback::ExtendDuration(int damage) { return std::clamp(static_cast<float>(damage) / 262144.f, 1.f, 2.f); }

Engine::Vec3 CombatFeedback::ScaleDamageText(int damage) {
    // Grows by 0.1 for each 65536 damage from a base of 0.8: 131072 gives 1.0, and the cap of 1.2
    // is reached at 262144.
    const float s = std::clamp(0.8f + 0.1f * static_cast<float>(damage) / 65536.f, 0.8f, 1.2f);
    return {s, s, s};
}

bool CombatFeedback::ShouldStartDamageFeedback(DamageType type) {
    return type == DamageType::Physical || type == DamageType::Reagent || type == DamageType::Reaction ||
           type == DamageType::Magical;
}

// The output shown decides whether a text appears; the Generic returned along with false is only a
// filler. The switch has no default label, so compilers that check enum switches can point out a
// new damage type without a case.
FeedbackType CombatFeedback::TextKind(const DamageResult& damage, bool& shown) {
    shown = true;
    const bool crit = damage.isCritical;
    switch (damage.damageType) {
        case DamageType::Physical: return crit ? FeedbackType::PhysicalCrit : FeedbackType::Physical;
        case DamageType::Reagent: return crit ? FeedbackType::ReagentCrit : FeedbackType::Reagent;
        case DamageType::Reaction: return crit ? FeedbackType::ReactionCrit : FeedbackType::Reaction;
        case DamageType::Magical: return crit ? FeedbackType::MagicCrit : FeedbackType::Magic;
        case DamageType::Poison: return FeedbackType::Poison;
        case DamageType::Bleed: return FeedbackType::Bleed;
        case DamageType::Decay: return FeedbackType::Decay;
        case DamageType::Burn: return FeedbackType::Burn;
        case DamageType::Adaptive: break;
    }
    shown = false;
    return FeedbackType::Generic;
}

// Texts.

FeedbackText* CombatFeedback::GetFeedbackText(Spot spot) {
    Engine::Object* point = textSpawnPoint.get();
    // Falls back to the entity's own position when no spawn point is set. The random offsets keep
    // texts that appear together from covering each other: reaction names get 0.5 to 1 taken off
    // y, damage numbers up to 0.4 added.
    Engine::Vec3 p = point ? point->position() : object().position();
    if (spot == Spot::Jittered) {
        p.x += Engine::Random::Range(-0.4f, 0.4f);
        p.y += Engine::Random::Range(0.f, 0.4f);
    } else if (spot == Spot::Reaction) {
        p.x += Engine::Random::Range(-0.5f, 0.5f);
        p.y += Engine::Random::Range(-1.f, -0.5f);
    }
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    return pools ? pools->GetFromPool<FeedbackText>(kPoolKey, p) : nullptr;
}

void CombatFeedback::CombatEvents_OnTakeDamage(float, int currentHealth, const DamageResult& damage) {
    // The flash is decided before the display settings are read, so it still plays for a hit whose
    // number is hidden. While frozen no flash starts, but the number can appear.
    if (currentHealth >= 0 && !isFrozen_ && ShouldStartDamageFeedback(damage.damageType)) StartDamageFeedbackRountine();
    if (!DisplayDamage(damage.damageAmount)) return;
    bool shown = false;
    const FeedbackType kind = TextKind(damage, shown);
    if (shown) SpawnDamageText(kind, damage);
}

void CombatFeedback::SpawnDamageText(FeedbackType kind, const DamageResult& damage) {
    FeedbackText* text = GetFeedbackText(Spot::Jittered);
    if (text) {
        text->SetValue(damage.damageAmount);
        text->SetColor(GetDamageColor(damage, isPlayer_));
        text->object().SetLocalScale({0.8f, 0.8f, 0.8f});
        if (reaction_ != ReactionType::None &&
            (damage.damageType == DamageType::Reagent || damage.damageType == DamageType::Reaction))
            text->SetColor(Foundation::GetReactionColor(reaction_));
        text->object().SetActive(true);
        text->StartTween(kind, ExtendDuration(damage.damageAmount));
        Engine::Tweens::LocalScale(text->object(), ScaleDamageText(damage.damageAmount), 0.2f, {.ease = Engine::Ease::InQuad});
    }
    // Cleared even when the pool gave no text, and by a number of any type, so a reaction colours
    // one number at most.
    reaction_ = ReactionType::None;
}

void CombatFeedback::CombatEvents_OnHeal(float, int currentHealth, int healAmount, HealType healType) {
    if (currentHealth >= 0 && healType != HealType::ChronoStasisHeal && !isFrozen_) StartHealFeedbackRountine();
    if (isPlayer_ && !Foundation::IsOn(SettingsType::ShowHealingOnPlayer)) return;
    if (FeedbackText* text = GetFeedbackText(Spot::Jittered)) {
        text->SetValue(healAmount);
        text->SetColor(feedbackConfig_.healColor);
        text->object().SetActive(true);
        text->StartTween(FeedbackType::Heal, 1.f);
    }
}

void CombatFeedback::CombatEvents_OnLifeSteal(int lifeStolen, float, Player::PassiveCategory) {
    if (isPlayer_ && !Foundation::IsOn(SettingsType::ShowHealingOnPlayer)) return;
    if (FeedbackText* text = GetFeedbackText(Spot::Jittered)) {
        text->SetValue(lifeStolen);
        text->SetColor(feedbackConfig_.healColor);
        text->object().SetActive(true);
        text->StartTween(FeedbackType::Heal, 1.f);
    }
}

void CombatFeedback::CharacterEvents_OnManaChanged(int, int mpChange, float, bool displayFeedback) {
    if (!displayFeedback || !Foundation::IsOn(SettingsType::ShowHealingOnPlayer)) return;
    if (FeedbackText* text = GetFeedbackText(Spot::Jittered)) {
        text->SetValue(mpChange);
        text->SetColor(feedbackConfig_.manaColor);
        text->object().SetActive(true);
        // Zero goes with spending here: a change of -20 or 0 uses the Mana kind, +20 the Heal
        // kind, all in the mana colour.
        text->StartTween(mpChange <= 0 ? FeedbackType::Mana : FeedbackType::Heal, 1.f);
    }
}

void CombatFeedback::CombatEvents_OnDamageImmune(const DamageResult&, bool evasion) {
    if (FeedbackText* text = GetFeedbackText(Spot::Plain)) {
        text->SetText(Utils::LocalizeString(evasion ? _dodged : _parried, _tableDb));
        text->object().SetActive(true);
        text->StartTween(FeedbackType::Evade, 1.f);
    }
}

void CombatFeedback::CharacterEvents_OnSpawnFeedbackText(const std::string& value) {
    if (FeedbackText* text = GetFeedbackText(Spot::Plain)) {
        text->SetText(value);
        text->object().SetActive(true);
        text->StartTween(FeedbackType::Generic, 1.f);
    }
}

// Reactions.

void CombatFeedback::OnReactionTriggeredEvent(const Reaction* reaction) {
    if (!reaction) return;
    // Stored first because SpawnReactionText reads the member, and left set afterwards so that the
    // damage number that follows can take the same colour.
    reaction_ = reaction->reactionType;
    ActivateReactionFeedback(reaction_);
    SpawnReactionText();
}

void CombatFeedback::ActivateReactionFeedback(ReactionType type) {
    static const FeedbackEffectType shakes[] = {
        FeedbackEffectType::Shake02, FeedbackEffectType::Shake03, FeedbackEffectType::Shake05, FeedbackEffectType::Shake02,
        FeedbackEffectType::Shake02, FeedbackEffectType::Shake03, FeedbackEffectType::Shake02, FeedbackEffectType::Shake01,
        FeedbackEffectType::Shake01, FeedbackEffectType::Shake02, FeedbackEffectType::Shake01, FeedbackEffectType::Shake01};
    // Same numbering as in ReactionName, but the table is one entry shorter: index 12 is turned
    // away by the bound and causes no shake. Index 2 gives Shake05, index 7 gives Shake01.
    const int i = static_cast<int>(type);
    if (i < 0 || i > 11) return;
    Foundation::GameStaticEvents::InvokeFeedbackEffectActivatedEvent(shakes[i]);
}

void CombatFeedback::SpawnReactionText() {
    if (reaction_ == ReactionType::None) return;
    if (FeedbackText* text = GetFeedbackText(Spot::Reaction)) {
        text->SetText(ReactionName(reaction_));
        text->SetColor(Foundation::GetReactionColor(reaction_));
        text->object().SetLocalScale({1.f, 1.f, 1.f});
        text->object().SetActive(true);
        text->StartTween(FeedbackType::ReactionName, 1.f);
    }
}

void CombatFeedback::CombatEvents_OnReactionFeedback(ReactionType type) { reaction_ = type; }

// Flash, freeze, death and spawn.

void CombatFeedback::StartDamageFeedbackRountine() {
    if (!damageMaterial_) return;
    // Ends the running flash before starting another; two routines at once would both set the
    // renderer's material, and the first to finish would restore the default under the second.
    StopFlash();
    flashRoutine_ = Engine::Routines::Start(*this, FeedbackRoutine(damageMaterial_, flashDuration));
}

void CombatFeedback::StartHealFeedbackRountine() {
    if (!healMaterial_) return;
    StopFlash();
    flashRoutine_ = Engine::Routines::Start(*this, FeedbackRoutine(healMaterial_, flashDuration));
}

// Blends the flash material in during the first half of duration and out during the second, one
// step per frame. With a duration of 0.2 each half is 0.1, so the blend is 0.5 at 0.05, full at
// 0.1 and 0.5 again at 0.15. The material is held by value, so it lives as long as the routine.
Engine::Routine CombatFeedback::FeedbackRoutine(std::shared_ptr<Engine::Material> material, float duration) {
    Health* health = object().GetComponent<Health>();
    if (!health || health->IsDead()) co_return;
    // The routine pauses between frames and the component can be destroyed meanwhile, so from here
    // on health is reached through the handle and not the raw pointer.
    Engine::Handle<Health> life(health);
    const float half = duration / 2.f;
    float elapsed = 0.f;
    if (Engine::RendererComponent* renderer = spriteRenderer.get()) renderer->SetMaterial(material);
    auto alive = [&life] { return life && !life->IsDead(); };
    // Death or the loss of Health ends both loops early, but the lines after them still run, so
    // the blend returns to 0 and the default material comes back. A duration of 0 skips the loops,
    // so nothing is divided by zero.
    while (elapsed < half && alive()) {
        elapsed += Engine::Time::deltaTime();
        material->SetFloat(hitEffectBlend_, std::clamp(elapsed / half, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
    material->SetFloat(hitEffectBlend_, 1.f);
    elapsed = 0.f;
    while (elapsed < half && alive()) {
        elapsed += Engine::Time::deltaTime();
        material->SetFloat(hitEffectBlend_, 1.f - std::clamp(elapsed / half, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
    material->SetFloat(hitEffectBlend_, 0.f);
    RestoreDefaultMaterial();
}

void CombatFeedback::StopFlash() { flashRoutine_.Kill(); }

void CombatFeedback::RestoreDefaultMaterial() {
    if (Engine::RendererComponent* renderer = spriteRenderer.get())
        if (defaultMat_) renderer->SetMaterial(defaultMat_);
}

void CombatFeedback::CombatEvents_OnFreeze(ConditionType type, float, float, Engine::Vec3, EntityStats*) {
    if (type != ConditionType::Freeze) return;
    StopFlash();
    isFrozen_ = true;
}

void CombatFeedback::CombatEvents_OnUnfreeze(ConditionType type) {
    if (type == ConditionType::Freeze) isFrozen_ = false;
}

void CombatFeedback::CombatEvents_OnEnemySpawned(const Enemies::EnemyDetailsSO* details) {
    // Only the stored material changes here; the renderer gets it at the next
    // RestoreDefaultMaterial. Details without a standard material leave the stored one as it was.
    if (details && details->enemyStandardMaterial) defaultMat_ = Engine::Material::CopyOf(*details->enemyStandardMaterial);
}

void CombatFeedback::OnDestroyHandle(CombatEvents*, bool, int) {
    // Killing the routine skips its closing lines, so the default material has to be put back
    // here, after the kill.
    StopFlash();
    RestoreDefaultMaterial();
}

void CombatFeedback::OnGameEventHandler(std::string_view name) {
    if (!Utils::Is(name, Foundation::Settings::characterDeath)) return;
    StopFlash();
    RestoreDefaultMaterial();
    // A character that dies frozen may get no removal event, and the flag would then go on
    // blocking flashes.
    isFrozen_ = false;
}

}  // namespace Duskreach::Combat
