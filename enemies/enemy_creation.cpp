/*
 * Loads an enemy kind's data, look and phases from assets, and turns a loaded kind into a live
 * enemy on a pooled body. Preparation comes in two separate steps: one reads the asset files of
 * the kinds ahead of time, the other asks the pool for as many bodies of each template as a list
 * of kinds needs. Body preparation and spawning choose the template through the same helper, so
 * the bodies prepared are of the template the spawn takes.
 */
#include "enemies/enemy_creation.h"

#include "combat/enemy_details_so.h"
#include "enemies/enemy_phase.h"
#include "enemies/enemy_prefab_config.h"
#include "enemies/enemy_template.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"

namespace Duskreach::Enemies {

std::optional<EnemyKind> LoadEnemyKind(std::string_view address) {
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("No enemy kind at {}", address);
        return std::nullopt;
    }
    EnemyKind kind;
    kind.details = Engine::Assets::Load(address).As<EnemyDetailsSO>();
    if (!kind.details) return std::nullopt;
    const std::string& look = kind.details->prefabConfigAddress;
    if (look.empty() || !Engine::Assets::Exists(look)) {
        Engine::Log::Error("Enemy kind {}: no look at '{}'", address, look);
        return std::nullopt;
    }
    kind.look = Engine::Assets::Load(look).As<EnemyPrefabConfig>();
    if (!kind.look) return std::nullopt;
    for (const std::string& phaseAddress : kind.details->phaseAddresses) {
        if (!Engine::Assets::Exists(phaseAddress)) {
            Engine::Log::Error("Enemy kind {}: no phase at {}", address, phaseAddress);
            continue;
        }
        // An address that exists but does not load as a phase is also left out, so the phases can
        // be fewer than the addresses and their indices need not match.
        if (auto phase = Engine::Assets::Load(phaseAddress).As<EnemyPhase>()) {
            phase->PreloadPoolableObjects();
            kind.phases.push_back(phase);
        }
    }
    return kind;
}

void PrepareEnemyKinds() {
    for (const std::string& address : Engine::Assets::AddressesOfType("EnemyDetailsSO")) {
        const auto details = Engine::Assets::Load(address).As<EnemyDetailsSO>();
        if (!details) continue;  // logged; its spawn logs again
        if (Engine::Assets::Exists(details->prefabConfigAddress))
            Engine::Assets::Load(details->prefabConfigAddress).As<EnemyPrefabConfig>();
        for (const std::string& phaseAddress : details->phaseAddresses)
            if (Engine::Assets::Exists(phaseAddress)) Engine::Assets::Load(phaseAddress).As<EnemyPhase>();
    }
}

namespace {
// Returns one of the two key constants itself, which lets PrepareBodies compare the result by
// pointer. A kind without a look gets the ordinary body.
const char* BodyOf(const EnemyKind& kind) { return kind.look && kind.look->bossBody ? kBossTemplateKey : kEnemyTemplateKey; }
}  // namespace

void PrepareBodies(std::span<const EnemyKind* const> kinds) {
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!pools) return;
    // Three kinds of which one has bossBody set ask for two ordinary bodies and one boss body. A
    // kind listed twice counts twice, a null entry not at all.
    int bosses = 0;
    int others = 0;
    for (const EnemyKind* kind : kinds)
        if (kind) ++(BodyOf(*kind) == kBossTemplateKey ? bosses : others);
    if (others > 0) pools->Prepare(kEnemyTemplateKey, others);
    if (bosses > 0) pools->Prepare(kBossTemplateKey, bosses);
}

Enemy* CreateEnemy(const EnemyKind& kind, Engine::Vec3 position, int spawnNumber) {
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    const char* body = BodyOf(kind);
    Enemy* enemy = pools ? pools->GetFromPool<Enemy>(body, position) : nullptr;
    if (!enemy) {
        Engine::Log::Error("No pooled enemy body ({}) to spawn {}", body,
                           kind.details ? kind.details->enemyName : std::string("an enemy"));
        return nullptr;
    }
    enemy->SetUpEnemyPrefab(kind.look);
    enemy->InitialiseEnemy(kind.details, spawnNumber, position, kind.phases);
    // Sent last, so that listeners receive an enemy already dressed and initialised.
    Foundation::GameStaticEvents::InvokeEnemySpawnedEvent(enemy);
    return enemy;
}

}  // namespace Duskreach::Enemies
