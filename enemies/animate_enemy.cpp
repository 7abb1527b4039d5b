/*
 * Turns the motion and combat events of an enemy into animator flags, a playback speed, a facing
 * mark and an action glow. OnCreate builds the mark and the glow as child objects, and OnEnable
 * finds the animator and subscribes the handlers. A handler typically clears the old facing or
 * state flags and then raises the new one, and these writes pass through SetAt, which keeps the
 * local array and the animator in step. Death sets isDead_, which makes the facing and state
 * handlers return early until the next spawn event clears it.
 */
#include "enemies/animate_enemy.h"

#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/motion_events.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_path_finding.h"
#include "engine/animation/animator.h"
#include "engine/core/assert.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "combat/scene_player.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Duskreach::Enemies {

using Foundation::Settings;
using FaceDirection = Foundation::FaceDirection;

namespace {

// Every parameter the look sets: the six facings of either kind first, the two only eight
// directions have next, then the states.
constexpr std::array<int, 28> kParameters{
    Settings::faceN,      Settings::faceS,      Settings::faceNE,     Settings::faceNW,    Settings::faceSE,
    Settings::faceSW,     Settings::faceE,      Settings::faceW,      Settings::isIdle,    Settings::isMoving,
    Settings::isDead,     Settings::isStunned,  Settings::phaseSwitch, Settings::attack01, Settings::attack02,
    Settings::charge,     Settings::spellA,     Settings::spellALoop, Settings::spellAEnd, Settings::spellB,
    Settings::spellBLoop, Settings::spellBEnd,  Settings::spellC,     Settings::spellCLoop, Settings::spellCEnd,
    Settings::spellD,     Settings::spellDLoop, Settings::spellDEnd};
// These counts index into kParameters, so its order matters: 0 to 5 are the facings cleared for a
// six-way enemy, 6 and 7 are faceE and faceW, and the states start at 8. A facing added among the
// states would be cleared by ClearStates.
constexpr std::size_t kSixFacings = 6, kFacings = 8;

// One past the last index, 28 for the present list, so it can't be mistaken for a real place.
constexpr std::size_t kNoParameter = kParameters.size();
// A linear search through the fixed list. The result must be compared with kNoParameter before it
// is used as an index into parameters_.
constexpr std::size_t ParameterIndex(int parameter) {
    for (std::size_t i = 0; i < kParameters.size(); ++i)
        if (kParameters[i] == parameter) return i;
    return kNoParameter;
}

int FacingParameter(FaceDirection face) {
    switch (face) {
        case FaceDirection::N: return Settings::faceN;
        case FaceDirection::E: return Settings::faceE;
        case FaceDirection::S: return Settings::faceS;
        case FaceDirection::W: return Settings::faceW;
        case FaceDirection::NE: return Settings::faceNE;
        case FaceDirection::NW: return Settings::faceNW;
        case FaceDirection::SE: return Settings::faceSE;
        case FaceDirection::SW: return Settings::faceSW;
    }
    // Reached only by a value outside the eight named facings, which is shown as south.
    return Settings::faceS;
}

// How far from the body's centre the facing mark sits.
constexpr float kMarkDistance = 0.5f;

}  // namespace

// The six-way diagonals have unit length and lie 30 degrees from the horizontal. The eight-way
// ones lie at 45 degrees and are not normalised: {1, 1, 0} is about 1.41 long, so code that needs
// a pure direction has to normalise it.
Engine::Vec3 AnimateEnemy::FacingVector(FaceDirection face, bool eight) {
    switch (face) {
        case FaceDirection::N: return {0.f, 1.f, 0.f};
        case FaceDirection::E: return {1.f, 0.f, 0.f};
        case FaceDirection::W: return {-1.f, 0.f, 0.f};
        case FaceDirection::S: return {0.f, -1.f, 0.f};
        case FaceDirection::NE: return eight ? Engine::Vec3{1.f, 1.f, 0.f} : Engine::Vec3{0.866f, 0.5f, 0.f};
        case FaceDirection::NW: return eight ? Engine::Vec3{-1.f, 1.f, 0.f} : Engine::Vec3{-0.866f, 0.5f, 0.f};
        case FaceDirection::SE: return eight ? Engine::Vec3{1.f, -1.f, 0.f} : Engine::Vec3{0.866f, -0.5f, 0.f};
        case FaceDirection::SW: return eight ? Engine::Vec3{-1.f, -1.f, 0.f} : Engine::Vec3{-0.866f, -0.5f, 0.f};
    }
    return {0.f, -1.f, 0.f};
}

// The difference runs from the viewer to the target; swapping the two arguments would turn the
// enemy's back to it. The same angle can fall in a different sector under the six-way and
// eight-way splits, so eight must match the enemy's details.
FaceDirection AnimateEnemy::DetermineFaceDirection(Engine::Vec3 target, Engine::Vec3 from, bool eight) {
    const float angle = Foundation::Utils::GetAngleFromVector(target - from);
    return eight ? Foundation::Utils::GetFaceEightDirection(angle) : Foundation::Utils::GetFaceSixDirection(angle);
}

int AnimateEnemy::ActionParameter(EnemyAction action) {
    switch (action) {
        case EnemyAction::PhaseSwitch: return Settings::phaseSwitch;
        case EnemyAction::Attack01: return Settings::attack01;
        case EnemyAction::Attack02: return Settings::attack02;
        case EnemyAction::SpellA: return Settings::spellA;
        case EnemyAction::SpellALoop: return Settings::spellALoop;
        case EnemyAction::SpellAEnd: return Settings::spellAEnd;
        case EnemyAction::SpellB: return Settings::spellB;
        case EnemyAction::SpellBLoop: return Settings::spellBLoop;
        case EnemyAction::SpellBEnd: return Settings::spellBEnd;
        case EnemyAction::SpellC: return Settings::spellC;
        case EnemyAction::SpellCLoop: return Settings::spellCLoop;
        case EnemyAction::SpellCEnd: return Settings::spellCEnd;
        case EnemyAction::SpellD: return Settings::spellD;
        case EnemyAction::SpellDLoop: return Settings::spellDLoop;
        case EnemyAction::SpellDEnd: return Settings::spellDEnd;
        case EnemyAction::Charge: return Settings::charge;
        case EnemyAction::Stunned: return Settings::isStunned;
        case EnemyAction::Idle: return Settings::isIdle;
        // Actions without a flag of their own, such as Dislocate or CommanderBuff, end here.
        // HandleAction reads the 0 as "raise nothing".
        default: return 0;
    }
}

// Attacks and spells are matched as numeric ranges before the switch is reached. This relies on
// the order of the EnemyAction values: one inserted between Attack01 and Attack04, or between
// SpellA and SpellEEnd, takes that range's colour.
Engine::Color AnimateEnemy::ActionColor(EnemyAction action) {
    const int a = static_cast<int>(action);
    if (a >= static_cast<int>(EnemyAction::Attack01) && a <= static_cast<int>(EnemyAction::Attack04)) return {1.f, 0.35f, 0.2f, 0.85f};
    if (a >= static_cast<int>(EnemyAction::SpellA) && a <= static_cast<int>(EnemyAction::SpellEEnd)) return {0.35f, 0.55f, 1.f, 0.85f};
    switch (action) {
        case EnemyAction::Charge: return {1.f, 0.8f, 0.15f, 0.9f};
        case EnemyAction::Dislocate: return {0.3f, 1.f, 0.6f, 0.9f};
        case EnemyAction::PhaseSwitch:
        case EnemyAction::PhaseBurst:
        case EnemyAction::PhaseBurstPrep: return {0.8f, 0.3f, 1.f, 0.9f};
        case EnemyAction::CommanderBuff:
        case EnemyAction::Activation: return {0.4f, 1.f, 0.4f, 0.85f};
        default: return {0.f, 0.f, 0.f, 0.f};
    }
}

// Built from currentFaceDirection, which HandleAlign updates. Turns made by a motion or an action
// change shownFacing_ instead.
Engine::Vec3 AnimateEnemy::CurrentFacingDirection() const { return FacingVector(currentFaceDirection, EightDirections()); }

// An enemy whose component or details are not there yet counts as six-way.
bool AnimateEnemy::EightDirections() const {
    return enemy_ && enemy_->EnemyDetails && enemy_->EnemyDetails->eightDirections;
}

// Answers from the kept array, not from the animator, so it also works for a body without one. An
// unknown parameter reads as false.
bool AnimateEnemy::GetBool(int parameter) const {
    const std::size_t i = ParameterIndex(parameter);
    return i != kNoParameter && parameters_[i];
}

// Null both when there is no animator and when it has no controller. The setters then update the
// array alone.
Engine::Animator* AnimateEnemy::PlayingAnimator() const {
    Engine::Animator* animator = animator_.get();
    return animator && animator->hasController() ? animator : nullptr;
}

// The index is not checked here; callers pass one that ParameterIndex found or one from a loop
// bounded by the list.
void AnimateEnemy::SetAt(std::size_t index, bool value, Engine::Animator* animator) {
    parameters_[index] = value;
    if (animator) animator->SetBool(kParameters[index], value);
}

void AnimateEnemy::SetBool(int parameter, bool value) {
    const std::size_t i = ParameterIndex(parameter);
    DUSKREACH_ASSERT(i != kNoParameter, "a parameter the enemy look does not keep");
    // The test is repeated after the assertion so that an unknown parameter can't index past the
    // array even where assertions do nothing.
    if (i != kNoParameter) SetAt(i, value, PlayingAnimator());
}

// For a six-way enemy the loop stops before faceE and faceW, so those two flags keep their values
// and the animator is not sent them.
void AnimateEnemy::ClearDirections() {
    Engine::Animator* animator = PlayingAnimator();
    const std::size_t facings = EightDirections() ? kFacings : kSixFacings;
    for (std::size_t i = 0; i < facings; ++i) SetAt(i, false, animator);
}

// Lowers places 8 to 27, which include isDead and isStunned. A handler must therefore raise its
// own state after this call, not before it.
void AnimateEnemy::ClearStates() {
    Engine::Animator* animator = PlayingAnimator();
    for (std::size_t i = kFacings; i < kParameters.size(); ++i) SetAt(i, false, animator);
}

// Raises the new facing without lowering the old one, so callers run ClearDirections first.
void AnimateEnemy::SetFacingParameter(FaceDirection face) {
    SetBool(FacingParameter(face), true);
    // The mark is moved only when the sector really changes; a repeated facing leaves markShown_
    // set and RefreshMark returns at once.
    if (face != shownFacing_) markShown_ = false;
    shownFacing_ = face;
    RefreshMark();
}

// Zero is accepted and holds the clips still, while a negative, infinite or NaN speed becomes 1.
// The value is stored even without an animator, so playbackSpeed() still reports it.
void AnimateEnemy::SetPlaybackSpeed(float speed) {
    // A broken speed must not freeze or race the clips.
    playbackSpeed_ = std::isfinite(speed) && speed >= 0.f ? speed : 1.f;
    if (animator_) animator_->SetSpeed(playbackSpeed_);
}

// Scales the clips with the enemy's pace: a movement speed of 2 against an original speed of 4
// plays them at half rate. Without a pathfinder, or with an original speed of zero or less, it
// gives 1 and avoids the division.
float AnimateEnemy::MovingSpeed() const {
    const EnemyPathFinding* mover = enemy_ ? enemy_->Pathfinder.get() : nullptr;
    if (!mover || mover->GetOriginalSpeed() <= 0.f) return 1.f;
    return mover->GetMovementSpeed() / mover->GetOriginalSpeed();
}

void AnimateEnemy::OnCreate() {
    enemy_ = object().GetComponent<Enemy>();
    brain_ = object().GetComponent<EnemyAI>();
    Engine::World& world = object().world();
    // The mark and the glow are children of the enemy's object, so the positions set on them are
    // offsets that follow the body.
    Engine::Object& mark = world.CreateObject("FacingMark", &object());
    mark.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "FacingMark", .shape = Engine::Shape::Triangle, .size = {0.22f, 0.22f},
                   .color = {1.f, 0.95f, 0.75f, 0.95f}, .outlineColor = {0.1f, 0.05f, 0.05f, 1.f}, .outlineWidth = 0.02f},
        .sortingOrder = 10});
    mark_ = mark;
    Engine::Object& glow = world.CreateObject("ActionGlow", &object());
    glow.SetLocalPosition({0.f, -0.1f});
    // Starts fully transparent and stays unseen until ShowAction gives it a colour. Its sorting
    // order of 5 is below the mark's 10.
    auto& glowSprite = glow.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "ActionGlow", .shape = Engine::Shape::Ring, .size = {1.1f, 0.55f}, .ringThickness = 0.3f},
        .color = {0.f, 0.f, 0.f, 0.f},
        .sortingOrder = 5});
    glow_ = glowSprite;
    // markShown_ is still false here, so this call places the mark for the starting south facing.
    RefreshMark();
}

void AnimateEnemy::RefreshMark() {
    // Setting the same place again would only make the mark's world transform be worked out anew.
    if (markShown_ || !mark_) return;
    markShown_ = true;
    // Uses the six-way vectors even for an eight-way enemy, because they all have unit length and
    // keep the diagonals as far out as the straight facings.
    Engine::Vec3 v = FacingVector(shownFacing_, false);
    // The vertical reach is shortened to 0.8 and the whole ring is lifted by 0.35. North puts the
    // mark at y = 0.35 + 0.4 = 0.75, south at -0.05, and northeast at about (0.43, 0.55).
    mark_->SetLocalPosition({v.x * kMarkDistance, 0.35f + v.y * kMarkDistance * 0.8f});
    // The triangle points up at rotation 0.
    mark_->SetLocalRotationZ(Foundation::Utils::GetAngleFromVector(v) - 90.f);
}

void AnimateEnemy::ShowAction(EnemyAction action) {
    if (glow_) glow_->SetColor(ActionColor(action));
}

// Each hub is optional: an object without MotionEvents or CombatEvents just misses the handlers
// fed by it.
void AnimateEnemy::OnEnable() {
    animator_ = object().GetComponent<Engine::Animator>();
    if (auto* motion = object().GetComponent<Combat::MotionEvents>()) {
        Keep(motion->OnIdle.Subscribe(this, &AnimateEnemy::HandleIdle));
        Keep(motion->OnPositionMotion.Subscribe(this, &AnimateEnemy::HandleMotion));
        Keep(motion->OnAlignToTarget.Subscribe(this, &AnimateEnemy::HandleAlign));
    }
    if (auto* hub = object().GetComponent<Combat::CombatEvents>()) {
        Keep(hub->OnEnemySpawned.Subscribe(this, &AnimateEnemy::HandleSpawned));
        Keep(hub->OnDeathAnimation.Subscribe(this, &AnimateEnemy::HandleDeathAnimation));
        Keep(hub->OnEnemyAction.Subscribe(this, &AnimateEnemy::HandleAction));
        Keep(hub->OnEnemyActionDurationEnded.Subscribe(this, &AnimateEnemy::HandleActionEnded));
        Keep(hub->OnConditionApplied.Subscribe(this, &AnimateEnemy::HandleConditionApplied));
        Keep(hub->OnConditionRemoved.Subscribe(this, &AnimateEnemy::HandleConditionRemoved));
        // A targeting step turns the enemy toward the point it aims at.
        Keep(hub->OnEnemyTargetingEffect.Subscribe([this](AddTargetingEffect* effect) {
            // Going through HandleAlign keeps its dead check and its same-sector test for
            // targeting steps too.
            if (effect) HandleAlign(effect->targetPosition);
        }));
    }
}

// Lowering isDead_ lets the other handlers respond again after a death.
void AnimateEnemy::HandleSpawned(const EnemyDetailsSO*) {
    isDead_ = false;
    SetPlaybackSpeed(MovingSpeed());
    SetBool(Settings::faceS, true);
    shownFacing_ = FaceDirection::S;
    // shownFacing_ was written directly and not through SetFacingParameter, so the mark has to be
    // marked stale by hand or RefreshMark would skip it.
    markShown_ = false;
    RefreshMark();
    ShowAction(EnemyAction::None);
}

void AnimateEnemy::HandleAlign(Engine::Vec3 target) {
    if (isDead_) return;
    const FaceDirection face = DetermineFaceDirection(target, object().position(), EightDirections());
    // A target that moves about inside one sector causes no parameter writes.
    if (face == currentFaceDirection) return;
    currentFaceDirection = face;
    ClearDirections();
    SetFacingParameter(face);
}

// The facing flags are left alone, so an enemy that stops keeps looking the way it last turned.
void AnimateEnemy::HandleIdle() {
    if (isDead_) return;
    ClearStates();
    SetPlaybackSpeed(MovingSpeed());
    SetBool(Settings::isIdle, true);
}

// The facing comes from the step itself, current position to move position, not from the player.
// The speed argument is unused; the clip rate is taken from the pathfinder in MovingSpeed.
void AnimateEnemy::HandleMotion(Engine::Vec3 movePosition, Engine::Vec3 currentPosition, float) {
    if (isDead_) return;
    const FaceDirection face = DetermineFaceDirection(movePosition, currentPosition, EightDirections());
    ClearDirections();
    ClearStates();
    SetPlaybackSpeed(MovingSpeed());
    SetFacingParameter(face);
    SetBool(Settings::isMoving, true);
}

void AnimateEnemy::HandleAction(EnemyAction action, Engine::Vec3 targetPos, bool allineateToTarget) {
    if (isDead_) return;
    // Action clips run at normal rate, so a slowed or hastened mover doesn't stretch or shorten
    // them.
    SetPlaybackSpeed(1.f);
    Engine::Vec3 target = targetPos;
    // With the flag set, the player's position at this moment replaces targetPos; if no player is
    // found, targetPos still decides the facing.
    if (allineateToTarget)
        if (const Engine::Object* player = Combat::ScenePlayer::Find(object().world())) target = player->position();
    const FaceDirection face = DetermineFaceDirection(target, object().position(), EightDirections());
    ClearDirections();
    SetFacingParameter(face);
    ClearStates();
    // An action with parameter 0 leaves every state flag down, and only the facing and the glow
    // tell of it.
    if (const int parameter = ActionParameter(action)) SetBool(parameter, true);
    ShowAction(action);
}

// Only the glow goes out. The action's state flag stays up until another handler clears the
// states.
void AnimateEnemy::HandleActionEnded(EnemyAction) { ShowAction(EnemyAction::None); }

void AnimateEnemy::HandleConditionApplied(Combat::ConditionType type, float, float, Engine::Vec3, Combat::EntityStats*) {
    if (isDead_ || type != Combat::ConditionType::Stun) return;
    if (!enemy_ || !enemy_->EnemyDetails || !enemy_->EnemyDetails->hasStunAnimation) return;
    // The brain has the last word: if it refuses the stun, or there is no brain, the current
    // animation goes on.
    if (!brain_ || !brain_->CanApplyCondition(Combat::ConditionType::Stun)) return;
    ClearStates();
    SetBool(Settings::isStunned, true);
}

// The brain is not asked here. All state flags are down afterwards, so the next idle, motion or
// action event picks the animation.
void AnimateEnemy::HandleConditionRemoved(Combat::ConditionType type) {
    if (isDead_ || type != Combat::ConditionType::Stun) return;
    if (!enemy_ || !enemy_->EnemyDetails || !enemy_->EnemyDetails->hasStunAnimation) return;
    ClearStates();
    SetBool(Settings::isStunned, false);
}

void AnimateEnemy::HandleDeathAnimation() {
    if (isDead_) return;
    // Set before anything else, so a second death event returns early and later events can't
    // replace the death animation.
    isDead_ = true;
    ClearStates();
    SetPlaybackSpeed(1.f);
    // Has to follow ClearStates, which lowers isDead along with the other states.
    SetBool(Settings::isDead, true);
    ShowAction(EnemyAction::None);
}

}  // namespace Duskreach::Enemies
