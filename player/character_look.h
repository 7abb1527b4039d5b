#pragma once
// The generated look of the player's body state, read back from its animator: a mark that
// points along the facing, a tint while stunned, knocked back, frozen or dodging, and a fallen
// body that lies on its side, greyed, until the revive brings it back up.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <optional>

namespace Duskreach::Engine {
class Object;
class SpriteRenderer;
}  // namespace Duskreach::Engine

namespace Duskreach::Player {

class AnimateCharacter;
class Character;

struct CharacterLookDef {
    Engine::Color stunnedTint{1.f, 0.9f, 0.3f, 1.f};
    Engine::Color knockedbackTint{1.f, 0.6f, 0.3f, 1.f};
    Engine::Color frozenTint{0.55f, 0.8f, 1.f, 1.f};
    Engine::Color dodgingTint{0.7f, 1.f, 1.f, 0.55f};
    Engine::Color fallenTint{0.6f, 0.6f, 0.64f, 1.f};
    float markDistance = 0.5f;  // from the body's pivot, along the facing
};

class CharacterLook : public Engine::Component {
public:
    explicit CharacterLook(const CharacterLookDef& def = {}) : def_(def) {}

    // The facing mark, a child of the body; made on creation when not set.
    Engine::ObjectHandle facingMark;

    // The tint for the body's state now (white when free).
    Engine::Color CurrentTint() const;
    // The body lies on its side: from the death until the revive has raised it again.
    bool lying() const { return standingSize_.has_value(); }

protected:
    void OnCreate() override;
    void LateTick() override;

private:
    void UpdatePosture(Engine::SpriteRenderer& body, bool down);

    CharacterLookDef def_;
    // The body's size while it stands, kept while it lies.
    std::optional<Engine::Vec2> standingSize_;
    Engine::Handle<Character> character_;
    Engine::Handle<AnimateCharacter> animate_;
};

}  // namespace Duskreach::Player
