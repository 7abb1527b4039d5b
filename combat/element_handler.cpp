/*
 * Runs the element state of one entity. ApplyElement is the way in: it either sets or renews the
 * reactant and runs the element's effect, or records a reagent, looks up the reaction and passes
 * it to TriggerReaction, which deals damage, runs the reaction's effect and clears the state. Tick
 * counts down the cooldown and the reactant's timer, and RemoveElements is the common exit for
 * expiry, reaction, failed lookup and destruction. Progress is announced on the entity's
 * CombatEvents and on the game-wide static events, and the order of those calls matters to
 * listeners.
 */
#include "combat/element_handler.h"

#include "combat/impact_effect_so.h"
#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/element.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "combat/reaction.h"
#include "combat/biome_affinity_source.h"
#include "combat/enemy_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_object_component.h"
#include "foundation/shared/settings.h"
#include "combat/utils.h"
#include "combat/player_entity.h"
#include "combat/character_events.h"

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;

namespace {
// Maps a type to an index of the five-entry arrays. Values outside 0 to 4 share the slot of None,
// so 7 and -1 both give 4. A new element type means changing this bound and both arrays together.
std::size_t Slot(ElementType type) {
    const int i = static_cast<int>(type);
    return (i >= 0 && i < 5) ? static_cast<std::size_t>(i) : 4u;
}
}  // namespace

void ElementHandler::OnCreate() {
    character_ = object().GetComponent<PlayerEntity>();
    if (!entityStats) entityStats = object().GetComponent<EntityStats>();
    if (!combatEvents) combatEvents = object().GetComponent<CombatEvents>();
    // If the list names a type twice, the later entry wins.
    for (const ElementApplicationEffect& e : elementApplicationEffects) elementVfx_[Slot(e.elementType)] = e.applicationEffect;
    if (Foundation::PoolObjectComponent* infuse = elementInfuseEffect.get()) infuse->object().SetActive(false);
    if (Foundation::Utils::InTownScene()) SetEnabled(false);
}

void ElementHandler::OnStart() {
    if (!reactionResult) reactionResult = &Combat::Utils::GetReactionsCombinations();
}

void ElementHandler::OnEnable() { Subscribe(); }

void ElementHandler::Subscribe() {
    if (CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnDestroy.Subscribe(this, &ElementHandler::HandleDestroy));
        Keep(hub->OnElementImmunity.Subscribe(this, &ElementHandler::HandleElementImmunity));
    }
    // Infusion events come from the player's CharacterEvents, so an entity without a PlayerEntity
    // does not listen for them.
    if (PlayerEntity* c = character_.get()) {
        if (Player::CharacterEvents* events = c->characterEvents.get()) {
            Keep(events->OnElementInfused.Subscribe(this, &ElementHandler::HandleElementInfused));
            Keep(events->OnResetElementInfusion.Subscribe(this, &ElementHandler::HandleResetElementInfusion));
        }
    }
}

void ElementHandler::Tick() {
    const float dt = Engine::Time::deltaTime();
    // Runs before the reactant check because the cooldown follows a reaction, when no reactant is
    // left. It may end slightly below zero, which is why it is tested with > 0.
    if (internalCooldown_ > 0.f) internalCooldown_ -= dt;
    if (!reactant_) return;
    reactantCurrentTimer_ -= dt;
    if (reactantCurrentTimer_ <= 0.f) {
        // Must come before RemoveElements, which nulls the reactant and reagent that this event
        // carries.
        GameStaticEvents::InvokeElementRemovedEvent(reactant_, reagent_, this);
        reactantCurrentTimer_ = 0.f;
        RemoveElements();
    }
}

bool ElementHandler::IsImmuneTo(ElementType type) const { return elementImmunities_[Slot(type)]; }

// A null element is tested only against the general blocks: cooldown, perfect immunity and the
// player's damage immunity. ApplyElement rejects null itself.
bool ElementHandler::CanApplyElement(const Element* element) const {
    if (internalCooldown_ > 0.f || perfectImmunity_) return false;
    if (const PlayerEntity* c = character_.get())
        if (c->DamageImmune()) return false;
    return !(element && IsImmuneTo(element->elementType));
}

ElementType ElementHandler::GetReactantType() const { return reactant_ ? reactant_->elementType : ElementType::None; }

IRangedEntity* ElementHandler::RangedEntity() const {
    const EntityStats* stats = entityStats.get();
    return stats ? stats->RangedEntity.get() : nullptr;
}

void ElementHandler::ApplyElement(EntityStats* applier, const Element* element) {
    const Reaction* ignored = nullptr;
    ApplyElement(applier, element, ignored);
}

void ElementHandler::ApplyElement(EntityStats* applier, const Element* element, const Reaction*& reaction) {
    // Cleared first, so a refused or merely renewing application reports no reaction.
    reaction = nullptr;
    if (!element || !CanApplyElement(element)) return;
    // Tested before the reactant is set below, so a renewal or a reaction does not play this
    // visual.
    if (!reactant_) PlayElementAppliedEffect(element);
    GameStaticEvents::InvokeElementAppliedEvent(element, this, applier);
    CombatEvents* hub = combatEvents.get();

    if (!reactant_ || reactant_->elementType == element->elementType) {
        reactant_ = element;
        if (hub) hub->InvokeReactantAppliedEvent(element);
        // The timer restarts rather than adding up: an 8-second element renewed with 3 seconds
        // left runs 8 more, not 11.
        reactantCurrentTimer_ = element->elementDuration;
        // Listeners hear every application twice.
        if (hub) hub->InvokeReactantAppliedEvent(element);
        ApplyElementEffect(applier, element->elementEffect.get());
        return;
    }

    reagent_ = element;
    if (hub) hub->InvokeReagentAppliedEvent(element);
    // The order of the pair counts: the element already on the entity comes first, the arriving
    // one second.
    const Reaction* found = reactionResult ? reactionResult->Get(reactant_->elementType, element->elementType) : nullptr;
    if (!found) {
        Engine::Log::Error("No reaction for the element pair ({}, {}); the elements are cleared",
                           static_cast<int>(reactant_->elementType), static_cast<int>(element->elementType));
        // This path drops both elements without starting the cooldown, so the next element can
        // land at once.
        RemoveElements();
        return;
    }
    reaction = found;
    // Lasts only until RemoveElements clears it at the end of TriggerReaction. Callers that need
    // the reaction afterwards must take it from the out parameter.
    reaction_ = found;
    TriggerReaction(applier, found);
}

void ElementHandler::PlayElementAppliedEffect(const Element* element) {
    const IRangedEntity* ranged = RangedEntity();
    if (!ranged) return;
    if (const Abilities::ImpactEffectSO* vfx = elementVfx_[Slot(element->elementType)])
        vfx->PlayImpactVfx(ranged->GetRangedTarget());
}

void ElementHandler::ApplyElementEffect(EntityStats* applier, const ElementEffect* effect) {
    if (!effect) return;
    ElementHandler* applierHandler = applier ? applier->object().GetComponent<ElementHandler>() : nullptr;
    effect->ApplyElementEffect(applierHandler, this);
}

void ElementHandler::TriggerReaction(EntityStats* applier, const Reaction* triggeredReaction) {
    if (!triggeredReaction) return;
    // Set before anything is announced, so an element that a listener, the damage or the reaction
    // effect tries to apply to this entity meanwhile is refused by CanApplyElement.
    internalCooldown_ = kReactionCooldown;
    GameStaticEvents::InvokeReactionTriggeredEvent(triggeredReaction, applier, entityStats.get());
    if (CombatEvents* hub = combatEvents.get()) {
        // Has to precede the removal event from RemoveElements: ElementsDisplayer uses this one to
        // choose the reaction animation and then ignores the next removal.
        hub->InvokeReactionTriggeredEvent(triggeredReaction);
        hub->InvokeReactionFeedbackEvent(triggeredReaction->reactionType);
    }
    GameStaticEvents::InvokeElementRemovedEvent(reactant_, reagent_, this);
    // Reactions whose damage type is anything else deal no damage here, but still run their
    // effect.
    if (triggeredReaction->reactionDamage.damageType == DamageType::Reaction) HandleReactionDamage(applier, triggeredReaction);
    if (triggeredReaction->reactionEffect)
        triggeredReaction->reactionEffect->ActivateReactionEffect(applier, this, triggeredReaction->reactionType);
    RemoveElements();
}

float ElementHandler::BiomeAffinity(ReactionType reaction) {
    const BiomeAffinitySource* biomes = BiomeAffinitySource::Current();
    if (!biomes) return 0.f;
    auto biome = biomes->biomeAffinitiesDictionary.find(biomes->currentBiome);
    if (biome == biomes->biomeAffinitiesDictionary.end()) return 0.f;
    auto entry = biome->second.find(reaction);
    return entry == biome->second.end() ? 0.f : entry->second;
}

// Without an applier or the entity's own stats there is no damage. A target that is already dead
// is left alone too, and adds neither chain nor points.
void ElementHandler::HandleReactionDamage(EntityStats* applier, const Reaction* reaction) {
    EntityStats* target = entityStats.get();
    if (!reaction || !applier || !target) return;
    DamageParameters copy = reaction->reactionDamage.Clone();
    // The affinity is in percent points, so 25 adds 0.25. It goes into a copy, which keeps the
    // bonus from piling up in the Reaction's own parameters.
    copy.instanceReactionDamageBonus += BiomeAffinity(reaction->reactionType) / 100.f;
    const DamageResult result = DamageCalculator::CalculateDamage(copy, applier, target);
    Health* health = object().GetComponent<Health>();
    if (!health || health->IsDead()) return;
    health->TakeDamage(result);
    // Hits on the player stop here: the chain, enemy and score events below are for damage to
    // others.
    if (object().CompareTag(Foundation::Settings::playerTag)) return;
    if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ActionChained(1);
    if (EnemyEntity* enemy = object().GetComponent<EnemyEntity>())
        GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, reaction->reactionType, Player::PassiveCategory::None,
                                                  Player::SkillAction::None);
    GameStaticEvents::InvokePointsScoredEvent(result.damageAmount / 10);
}

void ElementHandler::RemoveElements() {
    // Raised before the fields are cleared, so listeners can still read the reactant and the
    // current reaction. It goes out even when no element is on.
    if (CombatEvents* hub = combatEvents.get()) hub->InvokeElementRemovedEvent();
    reactant_ = nullptr;
    reagent_ = nullptr;
    reaction_ = nullptr;
    reactantCurrentTimer_ = 0.f;
}

// Leaves reactant_ as it is and skips the immunity and cooldown checks and the element's effect.
// It needs a reactant already on, since Tick does not count the timer without one.
void ElementHandler::RefreshElement(const Element* element) {
    if (!element) return;
    reactantCurrentTimer_ = element->elementDuration;
    if (CombatEvents* hub = combatEvents.get()) hub->InvokeReactantAppliedEvent(element);
}

void ElementHandler::HandleDestroy(CombatEvents* /*sender*/, bool isPlayer, int /*points*/) {
    // The reactant has to be reported before RemoveElements forgets it.
    if (!isPlayer && reactant_) GameStaticEvents::InvokeDestroyWithReactantEvent(reactant_, this);
    RemoveElements();
}

// Affects later applications only; a reactant already on the entity stays.
void ElementHandler::HandleElementImmunity(ElementType type, bool immune) { elementImmunities_[Slot(type)] = immune; }

void ElementHandler::HandleElementInfused(const Element* element, float /*duration*/) {
    Foundation::PoolObjectComponent* infuse = elementInfuseEffect.get();
    if (!infuse) return;
    // Hiding first means a null element simply leaves the effect off. The duration is not used:
    // the effect stays until the reset event or another infusion.
    infuse->object().SetActive(false);
    if (!element) return;
    infuse->object().SetActive(true);
    infuse->ChangeVfxStartColor(element->elementColor);
}

void ElementHandler::HandleResetElementInfusion() {
    if (Foundation::PoolObjectComponent* infuse = elementInfuseEffect.get()) infuse->object().SetActive(false);
}

}  // namespace Duskreach::Combat
