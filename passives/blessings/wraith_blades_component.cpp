/*
 * Throws a ring of blades when an enemy comes near and calls them back to the player, hurting
 * enemies they touch on the way. Tick drives it: it moves the blades, runs down the cooldown and,
 * unless paused, calls Search at intervals. Search picks a target and UnleashBlades sends the
 * blades out and pauses searching. MoveBlade takes each blade through out, sweep, return and home,
 * with Contacts dealing the damage. BladeReturned counts blades back in, and MaybeResume lifts the
 * pause once the count is full and the cooldown is over.
 */
#include "passives/blessings/wraith_blades_component.h"

#include "combat/action_chain_manager.h"
#include "combat/character_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/wraith_blades_passive.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

namespace {
// Ghostly violet crescents.
const PieceLook kBladeLook{.shape = Engine::Shape::Sector, .size = {0.9f, 0.9f}, .fill = {0.78f, 0.6f, 1.f, 1.f}};
constexpr float kDegToRad = 0.017453292f;

Engine::Vec3 Lerp(Engine::Vec3 a, Engine::Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

void WraithBladesComponent::InitializeWraithBladesPassive(const WraithBladesPassive& passive) {
    character_ = Foundation::Utils::Character();
    // Subscribing and the reset of the search timer happen once; a later grade only passes through
    // the numbers below.
    if (!listening_) {
        listening_ = true;
        enemiesInRange_.reserve(128);
        lastPoints_.reserve(16);
        sb_.reserve(256);
        Keep(Foundation::GameStaticEvents::OnDungeonBuilt.Subscribe(this, &WraithBladesComponent::ResetForNewFloor));
        searchTimer_ = 0.f;  // the first search runs at once
    }
    bladeParam_ = passive.bladeParam;
    contactCd_ = passive.contactCd;
    bladeSize_ = passive.bladeSize;
    cooldown_ = passive.cooldown;
    // A negative number in the data counts as no blades, which keeps the counts and loops below at
    // zero or more.
    maxBlades_ = std::max(0, passive.bladesNum);
    // Blades still out come home clamped to the new maximum.
    bladesCount_ = maxBlades_;
    range_ = passive.range;
    detectionRangeSqr_ = range_ * range_;
    // The pool only grows. A grade with fewer blades leaves the extra ones in place, and
    // UnleashBlades stops at maxBlades_.
    while (static_cast<int>(blades_.size()) < maxBlades_) {
        Blade& blade = blades_.emplace_back();
        blade.piece = MakePiece(object().world(), "WraithBlade", kBladeLook);
        blade.struck.reserve(32);
    }
    // The new count may already meet the condition for searching again, and no blade return or
    // cooldown end need follow to check it.
    MaybeResume();
}

void WraithBladesComponent::Search() {
    Player::Character* character = character_.get();
    if (!character) return;
    enemiesInRange_.clear();
    const Engine::Vec3 at = character->object().position();
    // Compares squared distances, which saves a root per enemy; one exactly at the range is left
    // out.
    for (Combat::EnemyEntity* enemy : AliveEnemies())
        if (!EnemyDead(*enemy) && DistanceSqr(enemy->object().position(), at) < detectionRangeSqr_) enemiesInRange_.emplace_back(enemy);
    if (onCooldown_ || enemiesInRange_.empty() || bladesCount_ != maxBlades_) return;
    // Relies on Range leaving out its upper bound: with 3 enemies the index runs from 0 to 2.
    Combat::EnemyEntity* pick = enemiesInRange_[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(enemiesInRange_.size())))].get();
    if (!pick) return;
    UnleashBlades(pick->object().position() - at);
}

void WraithBladesComponent::UnleashBlades(Engine::Vec3 firstDirection) {
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    // Made once per throw, so all contacts of this throw share the same damage numbers even if the
    // player's stats change meanwhile.
    throwCopy_ = BlessingDamageCopy(bladeParam_, stats);
    searchPaused_ = true;
    Foundation::GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake02);
    // The first blade's angle is based on the chosen enemy; the others are offset from it in
    // degrees.
    const float a0 = std::atan2(firstDirection.y, firstDirection.x) / kDegToRad;
    const Engine::Vec3 centre = stats ? AimPointOf(*stats) : object().position();
    lastPoints_.clear();
    // Contact times count from the throw: every blade is home before the next one, and a clock
    // that only grows would round differently the longer the run.
    clock_ = 0.f;
    int thrown = 0;
    for (int i = 0; i < maxBlades_ && i < static_cast<int>(blades_.size()); ++i) {
        Blade& blade = blades_[static_cast<std::size_t>(i)];
        Engine::Object* piece = blade.piece.get();
        if (!piece) continue;
        const float a = (a0 + static_cast<float>(BladeAngleOffset(i, maxBlades_))) * kDegToRad;
        // The vertical part is shortened to about 0.707, so the blades spread in a flattened
        // ellipse: with a range of 4, a blade going straight up turns at about 2.83.
        const Engine::Vec3 d{std::cos(a), std::sin(a) * 0.70710677f, 0.f};
        blade.start = centre;
        blade.p1 = centre + d * range_;
        blade.p2 = centre + d * (range_ + 1.f);
        blade.state = Blade::State::Out;
        blade.t = 0.f;
        // Uses the real length of the leg, so flattened directions take less time at the same
        // average speed. The floor on the speed prevents a division by zero.
        blade.legTime = std::sqrt(DistanceSqr(blade.p1, blade.start)) / std::max(speedIn1, 1e-3f);
        // Forgets the contacts of the last throw, whose times belong to the old clock.
        blade.struck.clear();
        piece->SetPosition(centre);
        piece->SetLocalScale({bladeSize_, bladeSize_, bladeSize_});
        piece->SetActive(true);
        lastPoints_.push_back(blade.p1);
        ++thrown;
    }
    // Only the blades that really left are awaited, so a blade that could not be thrown never
    // leaves the blessing waiting for good.
    bladesCount_ = maxBlades_ - thrown;
    ++throws_;
    // The cooldown runs from the throw, not from the return, so it overlaps the flight.
    onCooldown_ = true;
    currentCdTimer_ = cooldown_;
}

void WraithBladesComponent::Contacts(Blade& blade) {
    Engine::Object* piece = blade.piece.get();
    if (!piece) return;
    const Engine::Vec3 at = piece->position();
    const float reach = contactRadius * bladeSize_;
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    for (Combat::EnemyEntity* enemy : AliveEnemies()) {
        if (EnemyDead(*enemy)) continue;
        const Engine::Vec3 p = enemy->object().position();
        const float dx = p.x - at.x, dy = p.y - at.y;
        // Only x and y count, and the reach grows with the blade's size.
        if (dx * dx + dy * dy > reach * reach) continue;
        // Each blade keeps its own contact list, so two blades can strike the same enemy in the
        // same frame, while one blade has to wait contactCd_ between its hits on it.
        auto seen = std::find_if(blade.struck.begin(), blade.struck.end(), [enemy](const auto& e) { return e.first.get() == enemy; });
        if (seen != blade.struck.end()) {
            // With a contactCd_ of 0.5, a hit at 1.0 allows the next from 1.5 on.
            if (clock_ - seen->second < contactCd_) continue;
            seen->second = clock_;
        } else {
            blade.struck.emplace_back(enemy, clock_);
        }
        const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(throwCopy_, stats, enemy->entityStats.get());
        if (Combat::Health* health = enemy->health.get()) health->TakeDamage(result);
        if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ActionChained(1);
        // Sent after the damage is taken, so listeners see the enemy's health as the hit left it.
        // The category lets these hits release Thundershock, while the action None keeps
        // TwilightRift from reacting.
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None,
                                                              Player::PassiveCategory::WraithBlades, Player::SkillAction::None);
    }
}

void WraithBladesComponent::MoveBlade(Blade& blade, float dt) {
    Engine::Object* piece = blade.piece.get();
    if (!piece || blade.state == Blade::State::Home) return;
    piece->SetRotationZ(piece->rotationZ() + spinDegreesPerSecond * dt);
    blade.t += dt;
    switch (blade.state) {
        case Blade::State::Out: {
            const float u = blade.legTime > 0.f ? std::min(1.f, blade.t / blade.legTime) : 1.f;
            // The cube gives a slow start and a fast finish: at half the leg's time the blade has
            // covered an eighth of the way.
            piece->SetPosition(Lerp(blade.start, blade.p1, u * u * u));
            if (u >= 1.f) {
                blade.state = Blade::State::Sweep;
                // The sweep is timed from zero again; time left over from the first leg is
                // dropped.
                blade.t = 0.f;
            }
            break;
        }
        case Blade::State::Sweep: {
            const float u = bladeTime2 > 0.f ? std::min(1.f, blade.t / bladeTime2) : 1.f;
            piece->SetPosition(Lerp(blade.p1, blade.p2, u));
            if (u >= 1.f) {
                blade.state = Blade::State::Return;
                blade.speed = speedOut;
            }
            break;
        }
        case Blade::State::Return: {
            Player::Character* character = character_.get();
            // Read anew each frame, so a returning blade follows a moving player. Without a
            // character it heads for this component's object.
            const Engine::Vec3 home = character ? character->object().position() : object().position();
            const float left = StepToward(*piece, home, blade.speed * dt);
            // Raised after the step, so the first step home is made at speedOut and the blade then
            // gains speed until it arrives.
            blade.speed += accelerationOut * dt;
            if (left <= 1.f) {
                blade.state = Blade::State::Home;
                piece->SetActive(false);
                BladeReturned();
                // Leaves before Contacts, so a blade that has just come home deals no more damage.
                return;
            }
            break;
        }
        case Blade::State::Home: break;
    }
    Contacts(blade);
}

void WraithBladesComponent::BladeReturned() {
    if (Player::Character* character = character_.get())
        if (Player::CharacterEvents* events = character->characterEvents.get()) events->InvokeWraithBladeReturnedEvent();
    // The cap matters after a change of grade has already set the count to the maximum: a late
    // blade would otherwise make it 4 of 3, and the test for equality would fail.
    bladesCount_ = std::min(bladesCount_ + 1, maxBlades_);
    MaybeResume();
}

void WraithBladesComponent::MaybeResume() {
    // Called both when a blade returns and when the cooldown ends, as either can come last. If the
    // cooldown ends at 2 s and the last blade returns at 3 s, searching resumes at 3 s.
    if (searchPaused_ && bladesCount_ == maxBlades_ && !onCooldown_) searchPaused_ = false;
}

void WraithBladesComponent::Tick() {
    const float dt = Engine::Time::deltaTime();
    // Advanced before the blades move, so this frame's contacts are stamped with the current time.
    clock_ += dt;
    for (Blade& blade : blades_) MoveBlade(blade, dt);
    if (onCooldown_) {
        currentCdTimer_ -= dt;
        if (currentCdTimer_ <= 0.f) {
            currentCdTimer_ = 0.f;
            onCooldown_ = false;
            MaybeResume();
        }
    }
    // The search timer stands still during the pause and goes on from where it stopped.
    if (searchPaused_) return;
    searchTimer_ -= dt;
    if (searchTimer_ > 0.f) return;
    // Adding the interval keeps the overshoot, so searches hold their average rate: a timer at
    // -0.01 next waits 0.01 less.
    searchTimer_ += kSearchInterval;
    // After a frame longer than a whole interval the missed searches are dropped rather than made
    // up one per frame.
    if (searchTimer_ <= 0.f) searchTimer_ = kSearchInterval;
    Search();
}

void WraithBladesComponent::OnDestroy() {
    // Covers the whole pool, including blades beyond the current maximum.
    for (Blade& blade : blades_) DropPiece(blade.piece);
}

void WraithBladesComponent::ResetForNewFloor() {
    for (Blade& blade : blades_) {
        // Set directly instead of through BladeReturned, so no return event is sent for blades cut
        // off by the new floor.
        blade.state = Blade::State::Home;
        if (Engine::Object* piece = blade.piece.get()) piece->SetActive(false);
    }
    bladesCount_ = maxBlades_;
    onCooldown_ = false;
    currentCdTimer_ = 0.f;
    searchPaused_ = false;
    // The first Tick on the new floor searches straight away.
    searchTimer_ = 0.f;
    clock_ = 0.f;
}

std::string WraithBladesComponent::GetDescription() {
    sb_.clear();
    // The distance includes the extra unit of the sweep, so a range of 4 reads as 500. The contact
    // cooldown is shown as hits per second: 0.5 gives 2, and zero shows 0 instead of dividing by
    // it.
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_WraithBlades_01", "Table_Blessings"), maxBlades_,
                          (range_ + 1.f) * 100.f, bladeSize_ * 100.f, cooldown_, contactCd_ > 0.f ? 1.f / contactCd_ : 0.f);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::WraithBlades);
    return sb_;
}

}  // namespace Duskreach::Passives
