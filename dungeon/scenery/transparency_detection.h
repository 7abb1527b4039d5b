#pragma once
// An object a character can walk behind: while any character's feet are in its area its sprite
// fades to transparencyAmount, and back to its own alpha once the last has left.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

namespace Duskreach::Engine {
class SpriteRenderer;
}

namespace Duskreach::Dungeon {

class TransparencyDetection : public Engine::Component {
public:
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    float transparencyAmount = 0.8f;
    float fadeTime = 0.4f;

    int collidersInside() const { return collidersInside_; }
    int fadesStarted() const { return fadesStarted_; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool Counts(const Engine::Collider& other) const;
    void FadeTo(float target);
    static Engine::Routine Fade(Engine::Handle<TransparencyDetection> self, float from, float to);

    Engine::RoutineHandle fade_;
    float initialAlpha_ = 1.f;
    int collidersInside_ = 0;
    int fadesStarted_ = 0;
};

}  // namespace Duskreach::Dungeon
