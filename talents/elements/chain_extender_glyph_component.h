#pragma once
// Remembers the last count of the action chain and of the reaction chain; when one lapses, on a
// chance, that chain is given its count back.
#include "engine/core/object.h"
#include "talents/shown_talent.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Glyphs::Effects {

class ChainExtenderGlyphComponent : public ShownTalent {
public:
    float chainExtensionChance = 0.f;
    float effectCooldown = 0.f;
    Engine::ObjectHandle extensionVisualEffect;
    const Foundation::SoundEffectSO* extensionSoundEffect = nullptr;
    int actionChainStacks = 0;
    int reactionChainStacks = 0;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleChain(int stacks, bool reaction);
};

}  // namespace Duskreach::Glyphs::Effects
