#pragma once
// A floating combat text on a pooled object ("FeedbackText"): a number or a word that rises,
// drifts, scales and fades by its kind, then switches its object off, which hands it back to
// the pool. Larger numbers draw over smaller ones; words draw over numbers up to about 500,000.
#include "combat/feedback_type.h"
#include "engine/core/component.h"
#include "engine/flow/ease.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/tween.h"

#include <string>

namespace Duskreach::Engine {
class WorldText;
class SortingGroup;
}  // namespace Duskreach::Engine

namespace Duskreach::Combat {

class FeedbackText : public Engine::Component {
public:
    static constexpr const char* kTypeName = "FeedbackText";
    static constexpr int kWordOrder = 16384;

    // Designer data: the text sits on a child object that the animation moves.
    Engine::Handle<Engine::WorldText> text;
    Engine::Handle<Engine::SortingGroup> sortingGroup;
    Engine::Color physicalCritColor{1.f, 0.55f, 0.2f, 1.f};
    Engine::Color magicCritColor{0.6f, 0.5f, 1.f, 1.f};
    Engine::Color reactionCritColor{1.f, 0.85f, 0.3f, 1.f};
    Engine::Color reagentCritColor{1.f, 0.7f, 0.35f, 1.f};
    float xMotion = 0.35f;
    float xMotionDuration = 0.6f;
    Engine::Ease xEase = Engine::Ease::OutQuad;

    // The draw order of a number.
    static int OrderFor(int amount);

    void SetValue(int amount);
    void SetText(const std::string& value);
    void SetColor(Engine::Color color);
    void SetFeedbackText(FeedbackType type, float extraDuration) { StartTween(type, extraDuration); }
    // Starts the kind's animation with time factor t (1 is the base length).
    void StartTween(FeedbackType type, float t);
    void Deactivate();

    // The running animation (tests, and the pool's take-over).
    const Engine::Sequence& sequence() const { return sequence_; }

    // The pooled template: a sorting group and this on the root, the text on a child.
    static void RegisterTemplate();

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    std::string _stringBuilder;
    Engine::Color _evadeCol{0.5f, 0.5f, 0.5f, 1.f};
    Engine::Color _genericCol{0.667f, 0.667f, 0.667f, 1.f};
    Engine::Sequence sequence_;
};

}  // namespace Duskreach::Combat
