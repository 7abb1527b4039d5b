#pragma once
// While active, the player's hits with the chosen skills steal life. It starts itself when
// enabled and is switched on for a while by its activation.
#include "foundation/shared/skill_action.h"
#include "talents/talent_component.h"

#include <vector>

namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::Glyphs::Effects {

class SpellVampGlyphComponent : public Engine::Component {
public:
    float spellVampPercentage = 0.f;
    std::vector<Player::SkillAction> actions;
    Engine::Handle<Player::Character> character;
    bool active = false;

    void CharacterEvents_OnEldritchAscendantActivated(float duration);

protected:
    void OnEnable() override;
    void OnDestroy() override { listening_.Clear(); }

private:
    void HandleEnemyDamaged(const Combat::DamageResult& hit, Player::SkillAction action);
    Engine::Connections listening_;
};

}  // namespace Duskreach::Glyphs::Effects
