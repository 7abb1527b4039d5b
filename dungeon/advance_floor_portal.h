#pragma once
// The way up from a beaten boss: a portal in the boss room that opens once the floor's boss is
// down and lets the player step up to the next floor. A plain portal opens after every boss and
// keeps the biome; a biome-changing one opens only when a biome shift was announced and leads
// into the new biome. It shows one look per biome and grows open sideways over spawnDuration.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/biome.h"

#include <vector>

namespace Duskreach::Dungeon {

struct BiomePortal {
    Biome biome = Biome::Castle;
    // The object showing the portal in that biome's look.
    Engine::ObjectHandle portalPrefab;
};

class AdvanceFloorPortal : public Engine::Component {
public:
    static constexpr float kClosedScaleX = 0.01f;
    static constexpr float kOpenScaleX = 0.5f;

    bool isBiomeChangingPortal = false;
    float spawnDuration = 2.f;
    std::vector<BiomePortal> biomePortals;
    Biome currentBiome = Biome::Castle;
    // The player's step starts the advance.
    bool interactable = false;

    // Shows the current biome's look and grows it open; usable when fully grown.
    void OpenPortal();
    // Hides every look; the portal ignores the player.
    void ClosePortal();
    // A look is shown: opening or open.
    bool shown() const;

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    Engine::Routine Opening();
    Engine::RoutineHandle opening_;
};

struct AdvanceFloorPortalDef {
    bool isBiomeChangingPortal = false;
    float spawnDuration = 2.f;
};

// A portal object at a local position under parent: a trigger for the player's feet on the
// "Room" layer and a glowing oval look for every biome, closed.
AdvanceFloorPortal& CreateAdvanceFloorPortal(Engine::Object& parent, Engine::Vec3 localPosition, AdvanceFloorPortalDef def = {});

// The colour a biome's portal glows in.
Engine::Color BiomePortalColor(Biome biome);

}  // namespace Duskreach::Dungeon
