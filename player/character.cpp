/*
 * Joins the player's components: creation finds them on the same object, set-up fills them from
 * the class details, and event handlers turn hits, gear changes and level-ups into sounds,
 * feedback and new attribute values. A death is announced once, and the flag behind that stays up
 * until a revive. A save lays the live values over the record last loaded, so parts without a live
 * source are carried on. A load runs over several frames, restoring experience, skills and
 * passives first and hit points and mana last, when their maxima can be read.
 */
#include "player/character.h"

#include "player/i_passive_handler.h"
#include "player/innate_passive.h"
#include "player/i_run_passives.h"
#include "engine/core/log.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/contact_damage_receiver.h"
#include "foundation/shared/damage_result.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/motion_handler.h"
#include "combat/ranged_entity.h"
#include "combat/stamina.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/rigidbody.h"
#include "engine/text/format.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "combat/character_events.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

#include <algorithm>
#include <limits>

namespace Duskreach::Player {

using Combat::ConditionType;
using Combat::DamageType;
using Foundation::FeedbackEffectType;
using Foundation::GameStaticEvents;
using Foundation::Settings;

namespace {

// The flash lasts 0.2 s in all, half rising and half falling; the heal comes 0.25 s after it ends
// and restores 15 percent of the maxima.
constexpr float kLevelUpFlash = 0.2f;
constexpr float kLevelUpHealDelay = 0.25f;
constexpr float kLevelUpHealShare = 0.15f;

void Feedback(FeedbackEffectType type) { GameStaticEvents::InvokeFeedbackEffectActivatedEvent(type); }

// An unset sound or an absent manager means silence, not an error.
void Play(const std::optional<Foundation::SoundEffectSO>& sound) {
    if (!sound) return;
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(&*sound);
}

// These kinds skip the damage flash, or a lasting poison or burn would flash the screen at each
// tick.
bool DamageOverTime(DamageType type) {
    return type == DamageType::Poison || type == DamageType::Bleed || type == DamageType::Decay || type == DamageType::Burn;
}

// The kinds that play the ordinary hit sound. A critical hit has its own sound whatever its kind.
bool SoundingHit(DamageType type) {
    return type == DamageType::Physical || type == DamageType::Reagent || type == DamageType::Reaction ||
           type == DamageType::Magical;
}

// A share of a float: a hit of exactly a designer share (60 of 100 against 0.6) counts, which
// the product 0.6f x 100 would not.
float ShareOf(int amount, int maximum) {
    if (maximum > 0) return static_cast<float>(amount) / static_cast<float>(maximum);
    // Without a known maximum, real damage counts as an infinite share and passes the highest
    // shake threshold, while 0 damage stays at 0 and avoids 0 / 0.
    return amount > 0 ? std::numeric_limits<float>::infinity() : 0.f;
}

}  // namespace

// The property's id is looked up once here, so the level-up flash need not search by name in each
// frame.
Character::Character() : hitEffectBlend(Engine::Shader::PropertyToID("_HitEffectBlend")) {}

// Fills just the empty handles, so one assigned before creation is kept. A component that is
// absent leaves its handle empty, and the methods below test for that.
void Character::OnCreate() {
    Engine::Object& self = object();
    if (!sprite) sprite = self.GetComponent<Engine::SpriteRenderer>();
    if (!rb) rb = self.GetComponent<Engine::Rigidbody>();
    if (!playerController) playerController = self.GetComponent<PlayerController>();
    if (!health) health = self.GetComponent<Combat::Health>();
    if (!animator) animator = self.GetComponent<Engine::Animator>();
    if (!characterEvents) characterEvents = self.GetComponent<CharacterEvents>();
    if (!motionHandler) motionHandler = self.GetComponent<Combat::MotionHandler>();
    if (!motionEvents) motionEvents = self.GetComponent<Combat::MotionEvents>();
    if (!combatEntity) combatEntity = self.GetComponent<Combat::CombatEntity>();
    if (!combatEvents) combatEvents = self.GetComponent<Combat::CombatEvents>();
    if (!entityStats) entityStats = self.GetComponent<Combat::EntityStats>();
    if (!elementHandler) elementHandler = self.GetComponent<Combat::ElementHandler>();
    if (!experience) experience = self.GetComponent<Combat::Experience>();
    if (!stamina) stamina = self.GetComponent<Combat::Stamina>();
    if (!mana) mana = self.GetComponent<Combat::Mana>();
    if (!skillManager) skillManager = self.GetComponent<CharacterSkillManager>();
    if (!crowdControlStates) crowdControlStates = self.GetComponent<CharacterCrowdControlStates>();
    if (!conditionDamageHandler) conditionDamageHandler = self.GetComponent<Combat::ConditionDamageHandler>();
    if (!contactDamageReceiver) contactDamageReceiver = self.GetComponent<Combat::ContactDamageReceiver>();
    // Has to follow the search for the combat entity, which stands in when no other ranged entity
    // was set.
    if (!rangedEntity && combatEntity) rangedEntity = Engine::Handle<Combat::CombatEntity>(combatEntity);
}

void Character::OnEnable() {
    Subscribe();
    if (levelUpEffect) levelUpEffect->SetActive(false);
}

// A missing hub leaves out its own handlers; the game event that brings the revive is bound in
// either case.
void Character::Subscribe() {
    if (Combat::CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnTakeDamage.Subscribe(this, &Character::HandleTakeDamage));
        Keep(hub->OnHpChanged.Subscribe(this, &Character::HandleHpChanged));
        Keep(hub->OnConditionImmunity.Subscribe(this, &Character::HandleConditionImmunity));
    }
    if (CharacterEvents* events = characterEvents.get()) {
        Keep(events->OnStatsValueUpdated.Subscribe(this, &Character::HandleStatsValueUpdated));
        Keep(events->OnLevelUp.Subscribe(this, &Character::HandleLevelUp));
        Keep(events->OnGearChanged.Subscribe(this, &Character::HandleGearChanged));
        Keep(events->OnStatBoostAcquired.Subscribe(this, &Character::HandleStatBoostAcquired));
    }
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &Character::HandleGameEvent));
}

// ---- set-up ----------------------------------------------------------------------------------

void Character::InitializeCharacter(const CharacterDetailsSO& details) {
    // Kept as a pointer and read later for sounds, materials and controllers, so the details must
    // outlive this character.
    characterDetails = &details;
    if (Combat::EntityStats* stats = entityStats.get()) {
        // The level follows from the experience total; 1 is only the start for a sheet without it.
        stats->InitializeEntityStats(details.statProgression.get(), 1);
        // Read after the stats are initialised, because both values come from them. Stats are
        // fractional, so they are rounded: 100.6 hit points become 101.
        if (Combat::Health* h = health.get()) {
            h->SetHealth(Engine::RoundToInt(stats->StatValue(Combat::Stats::HP)));
            h->SetHealthRegen(static_cast<float>(Engine::RoundToInt(stats->StatValue(Combat::Stats::HP_REGEN))));
        }
    }
    // Makes the next gear change fill hit points and mana even inside a run.
    initialGearChange = true;
    if (Combat::Stamina* s = stamina.get()) s->SetUpStamina(details.staminaCapacity, details.staminaRechargeRate);
    characterClass = details.characterClass;
    if (PlayerController* controller = playerController.get()) {
        controller->InitializeMovementDetails(details.movementDetails);
        controller->InitializeDodgeAbility(details.dodgeAbility.get());
    }
    if (CharacterSkillManager* book = skillManager.get()) book->InitializeSkillSet(details.skillSet);
    if (Combat::CombatEntity* combat = combatEntity.get())
        combat->InitializeCombatEntity(details.attackCombos, details.comboResetTimer, details.autoRange, details.actionCompleteTimer);
    // The sprite changes just when the details bring one, but the material is set in either case.
    if (Engine::SpriteRenderer* figure = sprite.get()) {
        if (details.characterSprite) figure->SetSprite(*details.characterSprite);
        figure->SetSharedMaterial(details.charNormalMaterial);
    }
    // Comes last, when the components above have their starting values. It needs both a passive
    // named by the class and a runner installed from outside.
    if (!details.characterInnatePassive.empty() && innatePassiveRunner) innatePassiveRunner(details.characterInnatePassive, object());
}

void Character::SetRuntimeAnimatorController(std::shared_ptr<const Engine::AnimatorController> controller) {
    if (Engine::Animator* a = animator.get()) a->SetController(std::move(controller));
}

// A null material ends the sprint look and brings back the class's combat controller and normal
// material. A real one changes the material and leaves the controller to the caller.
void Character::SetSprintLook(std::shared_ptr<Engine::Material> material) {
    if (!characterDetails) return;
    // A class without a combat controller keeps the one it plays.
    if (!material && characterDetails->combatAnimatorController)
        SetRuntimeAnimatorController(characterDetails->combatAnimatorController);
    if (Engine::SpriteRenderer* figure = sprite.get())
        figure->SetSharedMaterial(material ? std::move(material) : characterDetails->charNormalMaterial);
}

// The immunity is held here for CanApplyCondition and in the element handler for its own use.
// Writing the field directly would leave the two out of step.
void Character::SetPerfectImmunity(bool immune) {
    perfectImmunity = immune;
    if (Combat::ElementHandler* elements = elementHandler.get()) elements->SetPerfectImmunity(immune);
}

// Sets the maxima and regeneration from the stats. HandleGearChanged uses the filling setters
// instead when it wants the current amounts raised too.
void Character::UpdateAttributes() {
    const Combat::EntityStats* stats = entityStats.get();
    if (!stats) return;
    if (Combat::Health* h = health.get()) {
        h->SetMaxHealth(Engine::RoundToInt(stats->StatValue(Combat::Stats::HP)));
        h->SetHealthRegen(static_cast<float>(Engine::RoundToInt(stats->StatValue(Combat::Stats::HP_REGEN))));
    }
    if (Combat::Mana* m = mana.get()) {
        m->SetMaxMp(Engine::RoundToInt(stats->StatValue(Combat::Stats::MP)));
        m->SetMpRegen(static_cast<float>(Engine::RoundToInt(stats->StatValue(Combat::Stats::MP_REGEN))));
    }
}

// Inside a run, changes after the first go through UpdateAttributes, so swapping gear is not a way
// to refill.
void Character::HandleGearChanged() {
    if (Foundation::Utils::InRunScene() && !initialGearChange) {
        UpdateAttributes();
        return;
    }
    // The first change after set-up, and every change in the town, fills both.
    const Combat::EntityStats* stats = entityStats.get();
    // Leaves initialGearChange up, so the first fill still happens at a later change, once there
    // are stats.
    if (!stats) return;
    if (Combat::Health* h = health.get()) {
        h->SetHealth(Engine::RoundToInt(stats->StatValue(Combat::Stats::HP)));
        h->SetHealthRegen(static_cast<float>(Engine::RoundToInt(stats->StatValue(Combat::Stats::HP_REGEN))));
    }
    if (Combat::Mana* m = mana.get()) {
        m->SetMpPoints(Engine::RoundToInt(stats->StatValue(Combat::Stats::MP)));
        m->SetMpRegen(static_cast<float>(Engine::RoundToInt(stats->StatValue(Combat::Stats::MP_REGEN))));
    }
    initialGearChange = false;
}

// ---- hits, health and death ------------------------------------------------------------------

void Character::HandleTakeDamage(float, int currentHealth, const Combat::DamageResult& damage) {
    const CharacterDetailsSO* details = characterDetails;
    if (details) {
        if (damage.isCritical)
            Play(details->getCritHitSE);
        else if (SoundingHit(damage.damageType))
            Play(details->getHitSE);
    }
    if (!DamageOverTime(damage.damageType)) Feedback(FeedbackEffectType::DamageFlash);
    // A hit for 30 of 100 gives 0.3. Without a health component the maximum is 0, which ShareOf
    // handles.
    const float share = ShareOf(damage.damageAmount, health ? health->GetMaxHP() : 0);
    // Comes in addition to one of the shakes below, from the lowest threshold upwards.
    if (share >= shake01Percent) Feedback(FeedbackEffectType::CriticalHit);
    // Tested from the strongest down, so a hit gets one shake. This relies on the thresholds
    // rising from shake01Percent to shake05Percent; out of order, a weaker shake could hide a
    // stronger one.
    if (share >= shake05Percent)
        Feedback(FeedbackEffectType::Shake05);
    else if (share >= shake04Percent)
        Feedback(FeedbackEffectType::Shake04);
    else if (share >= shake03Percent)
        Feedback(FeedbackEffectType::Shake03);
    else if (share >= shake02Percent)
        Feedback(FeedbackEffectType::Shake02);
    else if (share >= shake01Percent)
        Feedback(FeedbackEffectType::Shake01);

    // Hits keep landing on a dead player (a burn's last tick, a second blow in the same frame);
    // the death is announced once, or the run controller would spend a revive on each.
    if (currentHealth > 0 || deathAnnounced_) return;
    // Raised before the destroy event, so that a further hit caused by one of its listeners does
    // not announce the death again.
    deathAnnounced_ = true;
    if (shadow) shadow->SetActive(false);
    if (details) Play(details->deathSE);
    if (Combat::CombatEvents* hub = combatEvents.get()) hub->InvokeDestroyEvent(true, 0);
    Feedback(FeedbackEffectType::Death);
}

// Sends feedback when the limit is crossed, not at each change. With a limit of 0.3, going from
// 0.5 to 0.3 starts the warning, 0.2 repeats nothing, and 0.31 ends it.
void Character::HandleHpChanged(float healthPercent, int) {
    if (healthPercent <= criticalHpPercent && !isCriticalHp) {
        isCriticalHp = true;
        Feedback(FeedbackEffectType::CriticalHp);
    } else if (healthPercent > criticalHpPercent && isCriticalHp) {
        isCriticalHp = false;
        Feedback(FeedbackEffectType::Normal);
    }
}

void Character::HandleConditionImmunity(ConditionType type, bool immune) { ConditionImmunities[type] = immune; }

// Death, perfect immunity and the controller's immunity block every condition, so they are asked
// before the table for single conditions.
bool Character::CanApplyCondition(ConditionType type) {
    if (health && health->IsDead()) return false;
    if (perfectImmunity) return false;
    if (playerController && playerController->DamageImmunity()) return false;
    // Freeze passes over the table, so an immunity entry for it has no effect here.
    if (type == ConditionType::Freeze) return true;
    auto it = ConditionImmunities.find(type);
    // A condition without an entry counts as not immune, the same as an entry set to false.
    return it == ConditionImmunities.end() || !it->second;
}

// None asks whether some crowd control keeps the player from acting. If the crowd control states
// give no yes, the damage-over-time handler has the last word, for None as well.
bool Character::HasCondition(ConditionType type) {
    if (const CharacterCrowdControlStates* cc = crowdControlStates.get()) {
        if (type == ConditionType::None ? !cc->FreeToAct() : cc->CcedBy(type)) return true;
    }
    const Combat::ConditionDamageHandler* dot = conditionDamageHandler.get();
    return dot && dot->HasCondition(type);
}

// Lowers the announcement flag, or the next death would pass in silence, and undoes what
// HandleTakeDamage did to the shadow. The closing feedback replaces the death one.
void Character::Revive() {
    deathAnnounced_ = false;
    if (shadow) shadow->SetActive(true);
    if (Combat::MotionEvents* motion = motionEvents.get()) motion->InvokeIdleEvent();
    if (Combat::Health* h = health.get()) h->CharacterRevived();
    if (PlayerController* controller = playerController.get()) {
        controller->SetEnabled(true);
        controller->SetEnableCharacter(true);
        controller->ImmobilizeCharacter(false);
        controller->ResetDodging();
    }
    Feedback(FeedbackEffectType::Normal);
}

void Character::HandleGameEvent(std::string_view name) {
    if (name == Settings::characterRevive) Revive();
}

// ---- level-ups -------------------------------------------------------------------------------

void Character::HandleLevelUp() {
    // The maxima go up before the routine starts, so its heal is a share of the new ones.
    UpdateAttributes();
    if (levelUpEffect) levelUpEffect->SetActive(true);
    // Not kept: level-ups close together each run their own flash and heal.
    Engine::Routines::Start(*this, LevelUpEffectRoutine(this, kLevelUpFlash));
}

// Fades the sprite to the flash and back, then heals. With 0.2 s the blend rises for 0.1 s and
// falls for 0.1 s. The routine is static and works through a handle, because the character may be
// destroyed during one of its waits.
Engine::Routine Character::LevelUpEffectRoutine(Engine::Handle<Character> self, float seconds) {
    const float half = seconds * 0.5f;
    // Looked up again at each use. When the character or its sprite has gone, the blend steps
    // simply do nothing.
    auto figure = [&]() -> Engine::SpriteRenderer* { return self ? self->sprite.get() : nullptr; };
    auto blend = [&](float value) {
        if (Engine::SpriteRenderer* f = figure()) f->material()->SetFloat(self->hitEffectBlend, value);
    };
    // Changed before the first blend, since the blend value is written to whatever material the
    // sprite has at that moment.
    if (Engine::SpriteRenderer* f = figure(); f && self->characterDetails)
        f->SetSharedMaterial(self->characterDetails->onLevelUpMaterial);
    float elapsed = 0.f;
    while (elapsed < half) {
        // Halfway up, 0.05 s of 0.1 s, the value is 0.5.
        blend(std::clamp(elapsed / half, 0.f, 1.f));
        co_await Engine::NextFrame();
        elapsed += Engine::Routines::DeltaTime();
    }
    // The loop ends once the half is over and writes nothing at that point, so the peak is set by
    // hand.
    blend(1.f);
    elapsed = 0.f;
    while (elapsed < half) {
        blend(1.f - std::clamp(elapsed / half, 0.f, 1.f));
        co_await Engine::NextFrame();
        elapsed += Engine::Routines::DeltaTime();
    }
    // For the same reason the fall stops short of 0. It is finished here, while the flash material
    // is still on.
    blend(0.f);
    if (Engine::SpriteRenderer* f = figure(); f && self->characterDetails)
        f->SetSharedMaterial(self->characterDetails->charNormalMaterial);
    co_await Engine::WaitSeconds(kLevelUpHealDelay);
    Character* c = self.get();
    if (!c) co_return;
    // With a maximum of 140 this heals 21.
    if (Combat::Health* h = c->health.get())
        h->Heal(static_cast<float>(Engine::RoundToInt(kLevelUpHealShare * static_cast<float>(h->GetMaxHP()))),
                Combat::HealType::None);
    if (Combat::Mana* m = c->mana.get())
        m->GainMana(Engine::RoundToInt(kLevelUpHealShare * static_cast<float>(m->GetMaxMp())));
}

// ---- the run record --------------------------------------------------------------------------

namespace {

// Rewrites the JSON of an upgrade that already has the upgrade's layout (the last save's), so a
// save finds the room it needs in place; false, untouched, when the layout differs.
bool RewriteInPlace(Engine::Json& json, const CharacterSkillUpgrade& upgrade) {
    // Exactly three members are required, so the three reads below cannot run past the end.
    if (!json.is_object() || json.size() != 3) return false;
    auto member = json.begin();
    // Walks the object in its stored order and hands out a value when its key is the expected one.
    // On a mismatch it stays put and gives null, so the same keys in another order also count as a
    // different layout.
    const auto next = [&member](const char* key) -> Engine::Json* {
        if (member.key() != key) return nullptr;
        Engine::Json* value = &member.value();
        ++member;
        return value;
    };
    Engine::Json* damage = next("skillDamageParameters");
    Engine::Json* cooldown = next("skillCooldownReduction");
    Engine::Json* cost = next("skillMpCostReduction");
    // The 14 here, the key list and the assignments belong together: a new damage parameter has to
    // be added to each of them, or it is not written when the JSON is reused.
    if (!damage || !cooldown || !cost || !damage->is_object() || damage->size() != 14) return false;
    const Combat::DamageParameters& d = upgrade.skillDamageParameters;
    member = damage->begin();
    // A braced list is evaluated from left to right, so these calls step through the members in
    // the order written.
    Engine::Json* fields[14] = {next("damageType"),
                                next("baseDamage"),
                                next("multiplier"),
                                next("damageVariance"),
                                next("ranged"),
                                next("contactDamage"),
                                next("instanceDamageBonus"),
                                next("instancePhysicalDamageBonus"),
                                next("instanceElementalDamageBonus"),
                                next("instanceCritChanceBonus"),
                                next("instanceCritDamageBonus"),
                                next("instanceReagentDamageBonus"),
                                next("instanceReactionDamageBonus"),
                                next("instanceHpPercentDamage")};
    // The whole layout is checked before the first assignment, which is what keeps a rejected
    // object untouched.
    for (const Engine::Json* field : fields)
        if (!field) return false;
    *fields[0] = d.damageType;
    *fields[1] = d.baseDamage;
    *fields[2] = d.multiplier;
    *fields[3] = d.damageVariance;
    *fields[4] = d.ranged;
    *fields[5] = d.contactDamage;
    *fields[6] = d.instanceDamageBonus;
    *fields[7] = d.instancePhysicalDamageBonus;
    *fields[8] = d.instanceElementalDamageBonus;
    *fields[9] = d.instanceCritChanceBonus;
    *fields[10] = d.instanceCritDamageBonus;
    *fields[11] = d.instanceReagentDamageBonus;
    *fields[12] = d.instanceReactionDamageBonus;
    *fields[13] = d.instanceHpPercentDamage;
    *cooldown = upgrade.skillCooldownReduction;
    *cost = upgrade.skillMpCostReduction;
    return true;
}

// The book's upgrades by slot as their JSON; a table of the same slots is rewritten in place.
void WriteUpgrades(const CharacterSkillManager& book, Engine::OrderedMap<SkillAction, Engine::Json>& table) {
    // The first pass compares slots and writes nothing. A book with A, B, C against a table with
    // A, B fails at C; a book with A, B against a table with A, B, C matches throughout, and the
    // count of 2 against 3 gives it away.
    std::size_t count = 0;
    bool sameSlots = true;
    auto at = table.begin();
    book.ForEachUpgrade([&](SkillAction slot, const CharacterSkillUpgrade&) {
        ++count;
        if (at == table.end() || at->first != slot)
            sameSlots = false;
        else
            ++at;
    });
    if (!sameSlots || count != table.size()) {
        // Cleared first, so slots that the book no longer has do not stay in the record.
        table.clear();
        book.ForEachUpgrade([&](SkillAction slot, const CharacterSkillUpgrade& upgrade) { table[slot] = Engine::Json(upgrade); });
        return;
    }
    // The table has the same slots in the same order as the first pass, so the iterator can move
    // in step with the book and needs no end test.
    at = table.begin();
    book.ForEachUpgrade([&](SkillAction, const CharacterSkillUpgrade& upgrade) {
        if (!RewriteInPlace(at->second, upgrade)) at->second = Engine::Json(upgrade);
        ++at;
    });
}

}  // namespace

// Starts from an empty record, so there is no JSON to reuse. A caller that saves often can keep
// one record and pass it to SaveCharacterRunDataInto.
CharacterRunData Character::SaveCharacterRunData() const {
    CharacterRunData data;
    SaveCharacterRunDataInto(data);
    return data;
}

void Character::SaveCharacterRunDataInto(CharacterRunData& data) const {
    const CharacterSkillManager* book = skillManager.get();
    // The carried record but for the upgrades, which the book gives whole: theirs stay to be
    // rewritten in place.
    Engine::OrderedMap<SkillAction, Engine::Json> upgrades;
    // Taken out before the assignment below, which would overwrite them. Without a book nothing is
    // taken, and the carried upgrades stand.
    if (book) upgrades = std::move(data.skillUpgrades);
    data = carried_;
    if (book) data.skillUpgrades = std::move(upgrades);
    // Live values replace the carried ones where their component exists; otherwise the loaded
    // value goes into the new save unchanged.
    if (const Combat::Experience* e = experience.get()) data.characterExp = e->GetExpPoint();
    if (const Combat::Health* h = health.get()) data.hp = h->GetCurrentHp();
    if (const Combat::Mana* m = mana.get()) data.mp = m->GetCurrentMp();
    if (book) {
        data.availableSkillUpgrades = book->availableSkillUpgrades();
        // The assignment above brought in the carried slots. They are cleared so that the book's
        // present slots are the whole content; the phases and levels below get the same treatment.
        data.skillModifications.clear();
        for (const auto& [slot, ids] : book->GetModificationsIds()) data.skillModifications[slot] = ids;
        WriteUpgrades(*book, data.skillUpgrades);
        data.skillModificationPhases.clear();
        // Stored as a plain number, which LoadCharacterState checks for range before turning it
        // back into a phase.
        for (const auto& [slot, phase] : book->GetModificationsPhases()) data.skillModificationPhases[slot] = static_cast<int>(phase);
        data.skillUpgradeLevels.clear();
        for (const auto& [slot, level] : book->GetUpgradeLevels()) data.skillUpgradeLevels[slot] = level;
    }
    // Runs last and adds its own part to the filled record. Without such a component the carried
    // passives stay.
    if (const IRunPassives* passives = object().GetComponent<IRunPassives>()) passives->SavePassives(data);
}

void Character::LoadCharacterRunData(const CharacterRunData& data) {
    // Kept as the base of later saves. The routine takes its own copy, because it runs on after
    // this call, when the caller's record may be gone.
    carried_ = data;
    Engine::Routines::Start(*this, LoadCharacterState(this, data));
}

namespace {

// A maximum not yet known (0) bounds nothing.
int RestoredAmount(const char* what, int saved, int lowest, int highest) {
    if (highest <= 0) highest = std::numeric_limits<int>::max();
    // std::clamp needs its lower bound not to exceed the upper one.
    highest = std::max(highest, lowest);
    if (saved >= lowest && saved <= highest) return saved;
    // A saved 250 with a maximum of 200 becomes 200 and is logged. Hit points of 0 become 1
    // without a message.
    const int clamped = std::clamp(saved, lowest, highest);
    // Hit points saved at the moment of death are no fault.
    if (!(lowest == 1 && saved <= 0))
        Engine::Log::Error("Run record: {} {} is outside {} to {}; {} is used.", saved, what, lowest, highest, clamped);
    return clamped;
}

}  // namespace

// The record is taken by value, so it lives in the routine across its waits. The handle is tested
// after the first wait and again after the later ones.
Engine::Routine Character::LoadCharacterState(Engine::Handle<Character> self, CharacterRunData data) {
    co_await Engine::NextFrame();
    if (!self) co_return;
    if (Combat::Experience* e = self->experience.get()) e->SetExpPoint(data.characterExp);
    // The level is worked out from the experience total, so that total has to be set first.
    if (Combat::EntityStats* stats = self->entityStats.get()) stats->RecalculateLevel();
    if (CharacterSkillManager* book = self->skillManager.get()) {
        std::map<SkillAction, std::vector<std::string>> modifications(data.skillModifications.begin(), data.skillModifications.end());
        std::map<SkillAction, CharacterSkillUpgrade> upgrades;
        for (const auto& [slot, json] : data.skillUpgrades) {
            // A fresh upgrade and error for each slot, so one that does not read leaves nothing
            // behind for the next and does not stop the others.
            CharacterSkillUpgrade upgrade;
            std::string error;
            if (Engine::FromJson(json, upgrade, &error))
                upgrades[slot] = upgrade;
            else
                Engine::Log::Error("Run record: the upgrades of skill {} do not read ({}); the slot starts without them.",
                                   static_cast<int>(slot), error);
        }
        std::map<SkillAction, ModificationPhase> phases;
        // An entry that is not a whole number, or lies beyond the last phase, is left out of the
        // map without a message.
        for (const auto& [slot, json] : data.skillModificationPhases)
            if (json.is_number_integer() && json.get<int>() >= 0 && json.get<int>() <= static_cast<int>(ModificationPhase::FullyModified))
                phases[slot] = static_cast<ModificationPhase>(json.get<int>());
        std::map<SkillAction, int> levels;
        // The pair is a copy, so clamping the level does not alter the record. A saved level of -1
        // is logged and becomes 0.
        for (auto [slot, level] : data.skillUpgradeLevels) {
            if (level < 0 || level > CharacterSkillManager::kSkillLevelLimit) {
                const int clamped = std::clamp(level, 0, CharacterSkillManager::kSkillLevelLimit);
                Engine::Log::Error("Run record: skill {} at level {} is outside 0 to {}; level {} is used.", static_cast<int>(slot),
                                   level, CharacterSkillManager::kSkillLevelLimit, clamped);
                level = clamped;
            }
            levels[slot] = level;
        }
        book->SetAvailableSkillUpgrades(0);
        book->LoadRunSkillData(modifications, upgrades, levels, phases, data.availableSkillUpgrades);
    }
    if (IRunPassives* passives = self->object().GetComponent<IRunPassives>()) passives->LoadPassives(data);
    // Sent when experience, skills and passives are in place, so listeners can read them. Hit
    // points and mana are not restored yet.
    GameStaticEvents::InvokeGameEvent(Settings::characterRunData);
    // The saved amounts are bounded by the maxima, which are read after these three frames, so
    // changes made to them in the meantime still count. Restoring at once could cut the hit points
    // down to an outdated maximum.
    for (int frame = 0; frame < 3; ++frame) co_await Engine::NextFrame();
    Character* c = self.get();
    if (!c) co_return;
    // A record saved at the moment of death brings the player back standing; a hand-edited one
    // never above the maxima.
    if (Combat::Health* h = c->health.get()) h->SetCurrentHp(RestoredAmount("hit points", data.hp, 1, h->GetMaxHP()));
    // Zero is a valid amount of mana, so the lower bound is 0 here, against 1 for hit points.
    if (Combat::Mana* m = c->mana.get()) m->SetCurrentMp(RestoredAmount("mana", data.mp, 0, m->GetMaxMp()));
    if (Combat::MotionEvents* motion = c->motionEvents.get()) motion->InvokeIdleEvent();
}

// ---- what the abilities read -----------------------------------------------------------------

Engine::Vec2 Character::LastMoveDirection() const {
    // Falls back to straight down, so abilities have a direction to use even without a controller.
    const PlayerController* controller = playerController.get();
    return controller ? controller->lastDirection : Engine::Vec2{0.f, -1.f};
}

Engine::Vec3 Character::FindClosestPosition(float range) const {
    // The combat entity makes the choice when there is one. Otherwise the point lies along the
    // last move direction: from (2, 3), facing down with a range of 4, it is (2, -1).
    if (Combat::CombatEntity* combat = combatEntity.get()) return combat->FindClosestPosition(range);
    return object().position() + Engine::Vec3(LastMoveDirection() * range);
}

Engine::Vec3 Character::RangedTargetPoint() const {
    // Without a ranged entity the player's own position is the target, so callers get a usable
    // point in either case.
    if (const Combat::IRangedEntity* ranged = rangedEntity.get()) return ranged->GetRangedTarget();
    return object().position();
}

}  // namespace Duskreach::Player
