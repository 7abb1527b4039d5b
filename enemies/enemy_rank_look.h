#pragma once
// What tells a boss or an elite from the common enemies and from the walls behind them: a bright
// ring on the ground round its feet over a dark band, and a light outline round its figure. The
// common ranks keep the dark outline and no ring. Set at each spawn, as a pooled body may come
// back as another kind.
#include "combat/enemy_tier.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Duskreach::Enemies {

enum class EnemyRank { Common, Elite, Boss };

// Tier0 is the boss tier; Tier1 to Tier3 are the elites.
EnemyRank RankOf(EnemyTier tier);

struct EnemyRankLookDef {
    Engine::Color bossRing{1.f, 0.78f, 0.15f, 0.95f};
    Engine::Color eliteRing{1.f, 0.38f, 0.18f, 0.95f};
    Engine::Color bossOutline{1.f, 0.9f, 0.55f, 1.f};
    Engine::Color eliteOutline{1.f, 0.62f, 0.45f, 1.f};
    Engine::Color commonOutline{0.1f, 0.05f, 0.05f, 1.f};
    Engine::Color shade{0.f, 0.f, 0.f, 0.55f};
    float rankOutlineWidth = 0.08f;
    float commonOutlineWidth = 0.05f;
    // The ring's width over the figure's, and its height over its width (it lies on the ground).
    float ringScale = 1.7f;
    float ringFlatness = 0.45f;
};

class EnemyRankLook : public Engine::Component {
public:
    explicit EnemyRankLook(const EnemyRankLookDef& def = {}) : def_(def) {}

    // The ring's shade and ring, children of the body; made on creation when not set.
    Engine::ObjectHandle ring;
    Engine::ObjectHandle ringShade;

    // Shows the rank's look round a figure of that size.
    void Apply(EnemyRank rank, Engine::Vec2 figureSize);
    EnemyRank rank() const { return rank_; }

protected:
    void OnCreate() override;

private:
    EnemyRankLookDef def_;
    EnemyRank rank_ = EnemyRank::Common;
};

}  // namespace Duskreach::Enemies
