#pragma once
// The base of every glyph node effect: a passive-ability asset that puts its behaviour on the
// current character when its node is applied, and describes itself for a node level.
#include "combat/stat_change.h"
#include "passives/passive_ability.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Glyphs::Effects {

class GlyphEffectSO : public Passives::PassiveAbility {
public:
    // Only the combo upgrade honours it: show the passive's own description.
    bool useDefaultDescription = false;
    // The translated description, used when localize is set.
    std::string descriptionKey;
    // The asset's plain name, for logs and the effect objects.
    std::string name;

    // level is the node's, at least its unlocked level.
    virtual void ApplyGlyphEffect(Engine::Object& anchor, int level) const;
    virtual std::string GetEffectDescription(int level) const;
    // As a plain passive it applies at level 1.
    void ExecutePassiveAbility(Engine::Object& user) const override { ApplyGlyphEffect(user, 1); }
    // The text of descriptionKey when localized, else the plain description.
    std::string OwnDescription() const;

    void ReadGlyphFields(const Engine::Json& json);
};

// Effects whose boosts count in the glyph stat totals.
class IGlyphStat {
public:
    virtual ~IGlyphStat() = default;
    virtual const std::vector<Combat::StatBoost>& GetStatBoosts() const = 0;
    virtual std::string GetEffectDescription(int level) const = 0;
};

}  // namespace Duskreach::Glyphs::Effects
