/*
 * Carries an enemy body through repeated lives. SetUpEnemyPrefab dresses it as a kind,
 * InitialiseEnemy gives it a level, health and a place among the living, and MaterializeEnemy
 * fades it in. Damage events lead to EnemyDestroyed, which announces the death once;
 * DematerializeEnemy fades the body out and ends in DisableEnemyUnit, which strips it for the next
 * life. The flag destroyedThisLife_ separates one life from the next, and both fades share
 * fadeRoutine_.
 */
#include "enemies/enemy.h"

#include "player/character.h"
#include "player/i_passive_handler.h"
#include "foundation/shared/utils.h"
#include "enemies/enemy_rank_look.h"
#include "enemies/living_enemies.h"

#include "abilities/visuals/materialize_effect.h"

#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/element_handler.h"
#include "combat/enemy_details_so.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "enemies/health_bar.h"
#include "combat/motion_events.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_colliders.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/enemy_phase.h"
#include "enemies/enemy_prefab_config.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/settings_type.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "foundation/settings/setting_queries.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <vector>

namespace Duskreach::Enemies {

using Foundation::GameStaticEvents;

namespace {
// The spawned bodies of the scene, in spawn order; a handle tests as none once its body goes.
Engine::Shape ShapeOf(const std::string& name) {
    // The match is exact, case included; any name not listed here becomes a capsule.
    if (name == "Circle") return Engine::Shape::Circle;
    if (name == "Box") return Engine::Shape::Box;
    if (name == "Diamond") return Engine::Shape::Diamond;
    return Engine::Shape::Capsule;
}

void PlayAt(const Foundation::SoundEffectSO* sound, Engine::Vec3 position) {
    if (!sound) return;
    if (auto* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(sound, position);
}
}  // namespace

// The spread widens by one every ten floors up to four: floor 1 passes the bounds 1 and 3, floor
// 25 passes 25 and 29, and from floor 40 on the upper bound is the floor plus 6. The clamp holds
// the level at 99 on deeper floors.
int Enemy::RollLevel(int floor) {
    const int f = std::max(floor, 1);
    const int level = Engine::Random::Range(f, f + std::min(f / 10, 4) + 2);
    return std::clamp(level, 1, 99);
}

// Each full 131072 points of damage is one step: 131071 gives no shake, 300000 gives two steps and
// Shake02, and 655360 or more gives Shake05.
std::optional<Foundation::FeedbackEffectType> Enemy::HitFeedback(int damage) {
    const int steps = damage / 131072;
    using Foundation::FeedbackEffectType;
    if (steps <= 0) return std::nullopt;
    switch (steps) {
        case 1: return FeedbackEffectType::Shake01;
        case 2: return FeedbackEffectType::Shake02;
        case 3: return FeedbackEffectType::Shake03;
        case 4: return FeedbackEffectType::Shake04;
        default: return FeedbackEffectType::Shake05;
    }
}

// The tier's share is rounded before it is multiplied, so every level adds the same whole amount.
int Enemy::KillReward(int level, EnemyTier tier) {
    return level * Engine::RoundToInt(static_cast<double>(static_cast<int>(tier)) + 1.5);
}

// Outside a run the floor is 1, so levels and spawn weights can still be worked out.
int Enemy::CurrentFloor() {
    const Foundation::RunController* run = Foundation::RunController::Current();
    return run ? std::max(run->GetCurrentFloor(), 1) : 1;
}

void Enemy::AliveEnemiesChanged() {
    // Found, not made: a body going with its world must not start a new list.
    if (Engine::World* world = Engine::World::TryCurrent())
        if (LivingEnemies* living = world->FindService<LivingEnemies>()) living->Changed();
}

LivingEnemies::View Enemy::AliveEnemies() { return LivingEnemies::Of(Engine::World::Current()).Alive(); }

// True from the moment EnemyDestroyed accepts a death, even if the health does not say so.
// InitialiseEnemy clears the flag, but the health must also be refilled before the body counts as
// alive.
bool Enemy::IsDead() const {
    const Combat::Health* h = health.get();
    return destroyedThisLife_ || (h && h->IsDead());
}

// The parts are looked up once per body, not once per life. Each may be missing, which is why the
// other methods test them before use. The bar, shadow, hit boxes and status node are not looked up
// here.
void Enemy::OnCreate() {
    Engine::Object& o = object();
    combatEvents = o.GetComponent<Combat::CombatEvents>();
    motionEvents = o.GetComponent<Combat::MotionEvents>();
    entityStats = o.GetComponent<Combat::EntityStats>();
    health = o.GetComponent<Combat::Health>();
    elementHandler = o.GetComponent<Combat::ElementHandler>();
    conditionDamageHandler = o.GetComponent<Combat::ConditionDamageHandler>();
    Pathfinder = o.GetComponent<EnemyPathFinding>();
    brain = o.GetComponent<EnemyAI>();
    Rb = o.GetComponent<Engine::Rigidbody>();
    Sr = o.GetComponent<Engine::SpriteRenderer>();
    capsuleCollider = o.GetComponent<Engine::CapsuleCollider>();
    circleCollider = o.GetComponent<Engine::CircleCollider>();
}

// Runs when the body is switched on. OnDisable unsubscribes nothing itself, so each subscription
// has to go through Keep.
void Enemy::OnEnable() {
    if (Combat::CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnTakeDamage.Subscribe(this, &Enemy::HandleTakeDamage));
        Keep(hub->OnHeal.Subscribe(this, &Enemy::HandleHeal));
        Keep(hub->OnShieldRaised.Subscribe(this, &Enemy::HandleShieldRaised));
    }
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &Enemy::HandleGameEvent));
}

void Enemy::OnDisable() {
    fadeRoutine_.Kill();
    AliveEnemiesChanged();
}

void Enemy::OnDestroy() {
    fadeRoutine_.Kill();
    AliveEnemiesChanged();
}

// Belongs before InitialiseEnemy, which reads the figure's size from the sprite set here. Each
// call adds a new damage rig, so DisableEnemyUnit has to run between two calls or the body carries
// two. A null config changes nothing.
void Enemy::SetUpEnemyPrefab(std::shared_ptr<const EnemyPrefabConfig> config) {
    if (!config) return;
    // Held for the whole life, as the sound pointers set below are raw ones taken from this
    // config.
    prefabConfig = config;
    Engine::Object& o = object();
    if (Engine::SpriteRenderer* sr = Sr.get()) {
        Engine::Sprite sprite = sr->sprite();
        sprite.name = "Enemy";
        sprite.shape = ShapeOf(config->shape);
        sprite.size = config->figureSize;
        // The kind's colour goes into the sprite itself. This also undoes the zero alpha that
        // DisableEnemyUnit leaves there.
        sprite.color = config->figureColor;
        sr->SetSprite(sprite);
        sr->SetColor(Engine::Color::White());
    }
    o.SetLocalScale(config->prefabScale);
    if (Engine::Object* status = statusTransform.get()) status->SetLocalPosition(config->statusOffset);
    if (Engine::Object* boxes = hitBoxes.get()) boxes->SetLocalScale(config->hitBoxesScale);
    if (Engine::Object* shadow = shadowPrefab.get()) {
        shadow->SetLocalScale(config->shadowScale);
        shadow->SetLocalPosition(config->shadowOffset);
    }
    if (Engine::Rigidbody* body = Rb.get()) body->SetMass(config->rigidbodyMass);
    if (Engine::CapsuleCollider* c = capsuleCollider.get()) {
        c->SetSize(config->capsuleColliderSize);
        c->SetEnabled(true);
    }
    if (Engine::CircleCollider* c = circleCollider.get()) {
        c->SetRadius(config->circleColliderRadius);
        c->SetEnabled(true);
    }
    deathSoundEffect = config->deathSfx.get();
    hitSoundEffect = config->hitSfx.get();
    critHitSoundEffect = config->critHitSfx.get();

    // The kind's damage rig, copied onto the body: a hitbox on a node that turns with the motion.
    Engine::World& world = o.world();
    Engine::Object& rig = world.CreateObject("DamageColliderRotationPoint", &o);
    auto& colliders = rig.AddComponent<EnemyColliders>();
    Engine::Object& fire = world.CreateObject("FirePoint", &rig);
    fire.SetLocalPosition({config->enemyColliders.firePoint.x, config->enemyColliders.firePoint.y, 0.f});
    colliders.firePoint = fire;
    colliders.meleeReach = config->enemyColliders.meleeReach;
    colliders.meleeRadius = config->enemyColliders.meleeRadius;
    colliders.damage = config->enemyColliders.damage;
    // Remembered on the enemy as well as on the rig; DisableEnemyUnit resets it when the rig is
    // disposed.
    FirePoint = fire;
}

// Starts a new life on a new or recycled body. The level comes first because the stats, health and
// bar are all worked out from it. The body is listed and switched on only after that, and the
// spawn event goes out last, when listeners can read a finished enemy.
void Enemy::InitialiseEnemy(std::shared_ptr<const EnemyDetailsSO> kind, int spawnNumber, Engine::Vec3 position,
                            const PhaseList& phases) {
    if (!kind) return;
    EnemyDetails = kind;
    SpawnPosition = position;
    // Until this is cleared IsDead stays true and EnemyDestroyed ignores every death of the new
    // life.
    destroyedThisLife_ = false;
    Level = RollLevel(CurrentFloor());
    if (Combat::EntityStats* stats = entityStats.get()) stats->InitializeEntityStats(kind->statsProgression.get(), Level);
    if (EnemyPathFinding* path = Pathfinder.get()) path->SetMovementDetails(kind->movementDetails);
    EnemyPhases.assign(phases.begin(), phases.end());
    if (EnemyRankLook* look = object().GetComponent<EnemyRankLook>()) {
        const Engine::SpriteRenderer* figure = Sr.get();
        // Without a figure the look is sized for 0.7 by 0.9.
        look->Apply(RankOf(kind->enemyTier), figure ? figure->sprite().size : Engine::Vec2{0.7f, 0.9f});
    }
    if (Combat::Health* h = health.get()) {
        const float stat = entityStats ? entityStats->GetStat(Combat::Stats::HP, Level) : 0.f;
        h->SetHealth(Engine::RoundToInt(static_cast<double>(stat)));
        // A recycled body may still be undamageable from EnemyEnable(false) in its last life.
        h->Damageable();
    }
    // Only adds entries; DisableEnemyUnit empties the map, so immunities of an earlier kind do not
    // carry over.
    for (Combat::ConditionType type : kind->conditionImmunities) ConditionImmunities[type] = true;
    if (Combat::CombatEvents* hub = combatEvents.get())
        for (Combat::ElementType type : kind->elementImmunities) hub->InvokeElementImmunityEvent(type, true);
    SetEnemyMovementUpdateFrame(spawnNumber);
    object().SetName(fmt::format("{} {}", kind->enemyName, spawnNumber));
    if (Engine::Object* shadow = shadowPrefab.get()) shadow->SetActive(true);
    // A body back from the pool starts with its bar hidden and full, whatever its last life left.
    if (HealthBar* bar = healthBar.get()) {
        bar->SetEnableHealthBar(false);
        bar->CombatEvents_OnShieldRaised(0);
        if (const Combat::Health* h = health.get()) bar->SetHealthBarValue(h->GetHealthPercent(), Level);
    }
    // Listed by this life's spawn, not the body's first: a recycled body lists where a new one would.
    LivingEnemies::Of(object().world()).Listed(*this);
    // Switching the body on runs OnEnable, which subscribes the damage, heal and shield handlers.
    object().SetActive(true);
    AliveEnemiesChanged();
    // The class passive's mark handler puts a fresh copy on every spawn.
    if (Player::Character* player = Foundation::Utils::Character())
        if (Player::IPassiveHandler* handler = player->PassiveHandler()) {
            const Engine::Object* point = textFeedbackTransform.get();
            handler->SetPassiveTarget(object(), point ? point->localPosition() : Engine::Vec3{0.f, 1.f, 0.f});
        }
    if (Combat::CombatEvents* hub = combatEvents.get()) hub->InvokeEnemySpawnedEvent(kind.get());
}

// Spreads the path updates of a crowd over the frame slots. Adding the slot count before the
// second remainder keeps negative numbers in range: with 10 slots, -3 gives -3, then 7, then 7.
void Enemy::SetEnemyMovementUpdateFrame(int spawnNumber) {
    if (EnemyPathFinding* path = Pathfinder.get())
        path->SetUpdateFrameNumber(((spawnNumber % EnemyPathFinding::kFrameSlots) + EnemyPathFinding::kFrameSlots) %
                                   EnemyPathFinding::kFrameSlots);
}

// Freezes or wakes the fighting side together: damage, hit boxes and path finding. The body's own
// colliders and its renderers are left alone; SetActiveColliders and SetInvisible handle those.
void Enemy::EnemyEnable(bool enable) {
    if (Combat::Health* h = health.get()) {
        if (enable)
            h->Damageable();
        else
            h->UnDamageable();
    }
    if (Engine::Object* boxes = hitBoxes.get()) boxes->SetActive(enable);
    if (EnemyPathFinding* path = Pathfinder.get()) path->TogglePathFinder(enable);
}

void Enemy::SetActiveColliders(bool active) {
    if (Engine::CapsuleCollider* c = capsuleCollider.get()) c->SetEnabled(active);
    if (Engine::CircleCollider* c = circleCollider.get()) c->SetEnabled(active);
}

// Covers the renderers on the body and its children. Making it visible again enables all of them,
// including one that had been turned off for another reason.
void Enemy::SetInvisible(bool invisible) {
    std::vector<Engine::SpriteRenderer*> renderers;
    renderers = object().GetComponentsInChildren<Engine::SpriteRenderer>(true);
    for (Engine::SpriteRenderer* r : renderers) r->SetEnabled(!invisible);
}

// Without details, as after DisableEnemyUnit, the tier reads as Tier5.
EnemyTier Enemy::GetEnemyTier() const { return EnemyDetails ? EnemyDetails->enemyTier : EnemyTier::Tier5; }

// Sound and shake come first, then the bar, and death last. EnemyDestroyed hides the bar, so
// calling it earlier would let the lines above show the bar again on a dying body.
void Enemy::HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& result) {
    if (Foundation::IsOn(Foundation::SettingsType::PlayEnemyHealthSfx)) {
        // A critical hit on a kind without its own critical sound falls back to the plain hit
        // sound.
        if (result.isCritical && critHitSoundEffect)
            PlayAt(critHitSoundEffect, object().position());
        else
            PlayAt(hitSoundEffect, object().position());
    }
    if (auto shake = HitFeedback(result.damageAmount)) GameStaticEvents::InvokeFeedbackEffectActivatedEvent(*shake);
    // An unhurt enemy shows no bar: a hit fully taken by a shield leaves it as it was.
    if (HealthBar* bar = DisplayedHealthBar(); bar && healthPercent != 1.f) {
        bar->SetEnableHealthBar(true);
        bar->SetHealthBarValue(healthPercent, Level);
    }
    if (currentHealth <= 0) EnemyDestroyed(result.caster);
}

// Gives none for a kind that hides its bar, so damage, heals and shields all skip it through this
// one test. EnemyDestroyed uses the bar directly, since hiding it is right for any kind.
HealthBar* Enemy::DisplayedHealthBar() const {
    if (EnemyDetails && !EnemyDetails->isHealthBarDisplayed) return nullptr;
    return healthBar.get();
}

// Updates the value but never shows the bar, so healing does not reveal one that is hidden.
void Enemy::HandleHeal(float healthPercent, int, int, Combat::HealType) {
    if (HealthBar* bar = DisplayedHealthBar()) bar->SetHealthBarValue(healthPercent, Level);
}

// A hidden bar is switched on and then handed the points directly. It shows the health value it
// was last given, which InitialiseEnemy set from the starting health.
void Enemy::HandleShieldRaised(int shieldPoints) {
    HealthBar* bar = DisplayedHealthBar();
    // A shown bar hears the shield itself.
    if (!bar || bar->shown()) return;
    bar->SetEnableHealthBar(true);
    bar->CombatEvents_OnShieldRaised(shieldPoints);
}

// The points are the level times the kind's spawn weight on this floor: level 12 and weight 5
// score 60, while level 99 and a weight of 100000000 stop at the largest int. The hub hears of the
// death first, then the score and defeat events go out.
void Enemy::EnemyDestroyed(Engine::Handle<Combat::EntityStats> killer) {
    // A body is destroyed once per life: hits landing while it dies count for nothing.
    if (destroyedThisLife_ || !EnemyDetails) return;
    // Set before any event is sent, so a listener that deals damage or asks IsDead in reply
    // already finds the enemy dead.
    destroyedThisLife_ = true;
    AliveEnemiesChanged();
    if (HealthBar* bar = healthBar.get()) bar->SetEnableHealthBar(false);
    // The death state may return the body to the pool inside the destroy event.
    const std::shared_ptr<const EnemyDetailsSO> kind = EnemyDetails;
    // Copied with the kind and the death sound because DisableEnemyUnit clears the details and
    // sounds, and the steps after the event still need them.
    const int level = Level;
    const Foundation::SoundEffectSO* deathSound = deathSoundEffect;
    // A designer's huge weight must not overflow the points.
    const int points = static_cast<int>(std::clamp<long long>(static_cast<long long>(level) * kind->GetSpawnWeight(CurrentFloor()),
                                                              std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (Combat::CombatEvents* hub = combatEvents.get()) hub->InvokeDestroyEvent(false, points);
    GameStaticEvents::InvokePointsScoredEvent(points);
    if (Engine::Object* shadow = shadowPrefab.get()) shadow->SetActive(false);
    if (Foundation::IsOn(Foundation::SettingsType::PlayEnemyHealthSfx)) PlayAt(deathSound, object().position());
    GameStaticEvents::InvokeEnemyDefeatedEvent(this, killer, KillReward(level, kind->enemyTier));
}

// When the character dies the enemies stop and go idle, and a revive wakes them. Other messages
// are ignored.
void Enemy::HandleGameEvent(std::string_view message) {
    // A dying body stays out of it: waking it on a revive would make it damageable again.
    if (IsDead()) return;
    if (message == Foundation::Settings::characterDeath) {
        EnemyEnable(false);
        if (Combat::MotionEvents* motion = motionEvents.get()) motion->InvokeIdleEvent();
    } else if (message == Foundation::Settings::characterRevive) {
        EnemyEnable(true);
    }
}

// Plays the dissolve effect if the body has one and otherwise raises the alpha evenly. The enemy
// is held by handle and tested after each wait, as it can go while the routine sleeps.
Engine::Routine Enemy::MaterializeRoutine(Engine::Handle<Enemy> self, float seconds, std::function<void()> onComplete) {
    if (auto* dissolve = self->object().GetComponent<Abilities::Visuals::MaterializeEffect>()) {
        Engine::SpriteRenderer* sr = self->Sr.get();
        std::shared_ptr<Engine::Material> normal = sr ? dissolve->RestingMaterial(*sr) : nullptr;
        const Engine::Color burn = self->EnemyDetails ? self->EnemyDetails->enemyMaterializeColor : Engine::Color::White();
        // A fade stopped partway can leave the alpha below 1, and this branch does not raise it
        // later.
        if (sr) sr->SetAlpha(1.f);
        co_await dissolve->MaterializeRoutine(nullptr, burn, seconds, self->Sr, std::move(normal));
        if (!self) co_return;
        // Cleared before the callback, which may ask whether the enemy is still appearing.
        self->Materializing = false;
        if (onComplete) onComplete();
        co_return;
    }
    for (float t = 0.f; t < seconds;) {
        if (!self) co_return;
        // For a fade of 2 seconds the alpha is 0.25 after half a second.
        if (Engine::SpriteRenderer* sr = self->Sr.get()) sr->SetAlpha(t / seconds);
        co_await Engine::NextFrame();
        t += Engine::Routines::DeltaTime();
    }
    if (!self) co_return;
    // The last pass of the loop draws below full alpha, so it is set exactly here.
    if (Engine::SpriteRenderer* sr = self->Sr.get()) sr->SetAlpha(1.f);
    self->Materializing = false;
    if (onComplete) onComplete();
}

void Enemy::MaterializeEnemy(std::function<void()> onComplete) {
    Materializing = true;
    // Both fades write to the same renderer, so one still running has to stop before another
    // starts.
    fadeRoutine_.Kill();
    const float seconds = EnemyDetails ? EnemyDetails->enemyMaterializeTime : 0.f;
    // With no time to fade, onComplete runs inside this call and not on a later frame; callers
    // must be ready for either.
    if (seconds <= 0.f) {
        Materializing = false;
        if (onComplete) onComplete();
        return;
    }
    fadeRoutine_ = Engine::Routines::Start(*this, MaterializeRoutine(this, seconds, std::move(onComplete)));
}

// Mirrors the fade in and ends by stripping the body. A time of 0 skips the fade but not the frame
// of waiting.
Engine::Routine Enemy::DematerializeRoutine(Engine::Handle<Enemy> self, float seconds) {
    // At least a frame: the death is announced inside hub events whose later listeners must
    // still hear it on a live body.
    co_await Engine::NextFrame();
    if (!self) co_return;
    if (auto* dissolve = self->object().GetComponent<Abilities::Visuals::MaterializeEffect>(); dissolve && seconds > 0.f) {
        const Engine::Color burn = self->EnemyDetails ? self->EnemyDetails->enemyDematerializeColor : Engine::Color::White();
        co_await dissolve->DematerializeRoutine(nullptr, burn, seconds, self->Sr);
        // Has to be the last step: switching the body off runs OnDisable, which kills the routine
        // this is running in.
        if (self) self->DisableEnemyUnit();
        co_return;
    }
    for (float t = 0.f; t < seconds;) {
        if (!self) co_return;
        if (Engine::SpriteRenderer* sr = self->Sr.get()) sr->SetAlpha(1.f - t / seconds);
        co_await Engine::NextFrame();
        t += Engine::Routines::DeltaTime();
    }
    if (self) self->DisableEnemyUnit();
}

void Enemy::DematerializeEnemy() {
    fadeRoutine_.Kill();
    const float seconds = EnemyDetails ? EnemyDetails->enemyDematerializeTime : 0.f;
    fadeRoutine_ = Engine::Routines::Start(*this, DematerializeRoutine(this, seconds));
}

// Undoes what the life added, so the next kind starts clean. The element immunities are withdrawn
// while EnemyDetails still lists them, and the sound pointers are dropped before the config they
// came from.
void Enemy::DisableEnemyUnit() {
    deathSoundEffect = hitSoundEffect = critHitSoundEffect = nullptr;
    ConditionImmunities.clear();
    if (EnemyDetails)
        if (Combat::CombatEvents* hub = combatEvents.get())
            for (Combat::ElementType type : EnemyDetails->elementImmunities) hub->InvokeElementImmunityEvent(type, false);
    EnemyPhases.clear();
    EnemyDetails.reset();
    prefabConfig.reset();
    if (Engine::Object* shadow = shadowPrefab.get()) shadow->SetActive(true);
    if (Engine::SpriteRenderer* sr = Sr.get()) {
        Engine::Sprite blank = sr->sprite();
        // Hides the figure through the sprite's colour, which lets the renderer's alpha go back to
        // 1. The body stays blank until SetUpEnemyPrefab gives it a new sprite colour.
        blank.color.a = 0.f;
        sr->SetSprite(blank);
        sr->SetFlipX(false);
        sr->SetAlpha(1.f);
    }
    // Gathered in a list kept between deaths; a death inside a dispose takes a list of its own.
    static std::vector<EnemyColliders*> kept;
    std::vector<EnemyColliders*> rigs;
    // The swap leaves the kept list empty while the rigs are disposed, so a nested call cannot
    // change the list being walked.
    rigs.swap(kept);
    object().GetComponentsInChildren<EnemyColliders>(rigs, false);
    for (EnemyColliders* rig : rigs) rig->Dispose();
    // Clearing drops the pointers but keeps the storage, which the swap then hands back for the
    // next death.
    rigs.clear();
    kept.swap(rigs);
    FirePoint.Reset();
    // Comes last because it triggers OnDisable, which stops the fade and reports the change in
    // living enemies.
    object().SetActive(false);
}

}  // namespace Duskreach::Enemies
