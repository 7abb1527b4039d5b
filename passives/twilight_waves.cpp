/*
 * Runs a pool of travelling waves. A launch takes a resting wave of the same side or builds a new
 * one, and the tick moves the active ones along an eased path, then tests for hits at the new
 * position. A wave that has covered its distance is hidden and kept for reuse. The list of struck
 * stats, emptied at the start, limits a wave to one hit per target. Dropping gives up the pieces
 * with the pool, so a later start builds afresh.
 */
#include "passives/twilight_waves.h"

#include "combat/action_chain_manager.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/player_entity.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/enemy_copies.h"
#include "passives/summon_piece.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

namespace {
// Dusky magenta crescents: the player's lighter, the enemies' darker and redder.
const PieceLook kPlayerWaveLook{.shape = Engine::Shape::Sector, .size = {1.2f, 1.2f}, .fill = {0.95f, 0.55f, 1.f, 1.f}};
const PieceLook kEnemyWaveLook{.shape = Engine::Shape::Sector, .size = {1.2f, 1.2f}, .fill = {0.85f, 0.2f, 0.45f, 1.f}};
}  // namespace

// The side is part of the match because a piece gets its look when it is made, and reuse does not
// change it.
void TwilightWaves::Start(Engine::World& world, const Launch& launch) {
    Wave* wave = nullptr;
    for (Wave& w : waves_)
        if (!w.active && w.piece && w.launch.playerOwned == launch.playerOwned) wave = &w;
    if (!wave) {
        // Growing the vector can move the waves, so pointers into it must not be kept from one
        // launch to the next.
        wave = &waves_.emplace_back();
        wave->piece = MakePiece(world, "TwilightWave", launch.playerOwned ? kPlayerWaveLook : kEnemyWaveLook);
        wave->struck.reserve(32);
    }
    wave->launch = launch;
    wave->t = 0.f;
    // An average speed over the distance: out-quad easing covers it in distance / speed.
    wave->duration = launch.speed > 0.f ? launch.distance / launch.speed : 0.f;
    wave->active = true;
    wave->struck.clear();
    Engine::Object& piece = *wave->piece;
    piece.SetPosition(launch.from);
    // The sector faces its object's right.
    piece.SetRotationZ(std::atan2(launch.direction.y, launch.direction.x) * 57.29578f);
    piece.SetLocalScale({launch.size, launch.size, launch.size});
    // The last flight left a reused piece at alpha 0.4.
    SetPieceAlpha(piece, 1.f);
    piece.SetActive(true);
}

// Measures from the piece's own position, so Tick has to move the piece first. Distance is taken
// in x and y; z plays no part.
void TwilightWaves::Strike(Wave& wave) {
    Engine::Object& piece = *wave.piece;
    const Engine::Vec3 at = piece.position();
    // Half the look's width of 1.2 at the launch's scale: size 2 reaches 1.2 units.
    const float reach = HitRadius(wave.launch.size);
    Combat::EntityStats* owner = wave.launch.owner.get();
    auto struck = [&wave](Combat::EntityStats* s) {
        return std::any_of(wave.struck.begin(), wave.struck.end(), [s](const auto& h) { return h.get() == s; });
    };
    auto near = [&](Engine::Vec3 p) {
        const float dx = p.x - at.x, dy = p.y - at.y;
        return dx * dx + dy * dy <= reach * reach;
    };
    if (wave.launch.playerOwned) {
        for (Combat::EnemyEntity* enemy : AliveEnemies()) {
            Combat::EntityStats* stats = enemy->entityStats.get();
            if (!stats || EnemyDead(*enemy) || struck(stats) || !near(enemy->object().position())) continue;
            // Noted before the damage goes out, so the target already counts as struck whatever
            // the hit sets off.
            wave.struck.emplace_back(stats);
            const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(wave.launch.damage, owner, stats);
            if (Combat::Health* health = enemy->health.get()) health->TakeDamage(result);
            if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ActionChained(1);
            Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None,
                                                                  Player::PassiveCategory::TwilightRift, Player::SkillAction::None);
        }
        return;
    }
    Player::Character* player = Foundation::Utils::Character();
    if (!player) return;
    Combat::EntityStats* stats = player->entityStats.get();
    Combat::Health* health = player->health.get();
    if (!stats || !health || health->IsDead() || struck(stats) || !near(player->object().position())) return;
    // Noted before the immunity test: a player who is immune at first contact has used up this
    // wave's hit, even if the immunity ends while the wave still overlaps.
    wave.struck.emplace_back(stats);
    if (player->DamageImmune()) return;
    health->TakeDamage(Combat::DamageCalculator::CalculateDamage(wave.launch.damage, owner, stats));
}

void TwilightWaves::Tick(float dt) {
    for (Wave& wave : waves_) {
        Engine::Object* piece = wave.piece.get();
        if (!wave.active || !piece) continue;
        wave.t += dt;
        // Four units at speed 8 take 0.5 s. At t = 0.25, u is 0.5 and eased is 0.75, so the wave
        // is 3 units along. A duration of 0 gives u = 1 at once, and the wave arrives in its first
        // tick.
        const float u = wave.duration > 0.f ? std::min(1.f, wave.t / wave.duration) : 1.f;
        const float eased = 1.f - (1.f - u) * (1.f - u);
        piece->SetPosition(wave.launch.from + wave.launch.direction * (wave.launch.distance * eased));
        SetPieceAlpha(*piece, 1.f - 0.6f * u);
        Strike(wave);
        // Comes after the strike, so the end point is tested too.
        if (u >= 1.f) {
            wave.active = false;
            piece->SetActive(false);
        }
    }
}

void TwilightWaves::Drop() {
    for (Wave& wave : waves_) DropPiece(wave.piece);
    waves_.clear();
}

// Resting waves stay in the pool, so its size would not give this number.
int TwilightWaves::moving() const {
    return static_cast<int>(std::count_if(waves_.begin(), waves_.end(), [](const Wave& w) { return w.active; }));
}

}  // namespace Duskreach::Passives
