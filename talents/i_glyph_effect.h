#pragma once
// A talent: a behaviour component under the player character that does nothing until something
// starts it with the talent's level.
namespace Duskreach::Glyphs::Effects {

class IGlyphEffect {
public:
    virtual ~IGlyphEffect() = default;
    virtual void ApplyTalentEffect(int level) = 0;
};

}  // namespace Duskreach::Glyphs::Effects
