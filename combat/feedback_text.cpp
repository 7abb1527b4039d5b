/*
 * Shows a number or word and animates it. SetValue or SetText sets the content and draw order,
 * then StartTween builds one sequence of tweens for the kind, whose completion calls Deactivate.
 * The root supplies the starting point and stays put, while the child holding the text does the
 * moving. sequence_ holds the one running animation, which is killed on a restart and on disable.
 */
#include "combat/feedback_text.h"

#include "engine/assets/designer_field.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/sorting_group.h"
#include "engine/render/world_text.h"
#include "engine/flow/tweens.h"
#include "engine/core/world.h"
#include "foundation/pools/prefabs.h"

#include <cmath>
#include <cstdlib>

namespace Duskreach::Combat {

using Engine::Color;
using Engine::Ease;
using Engine::Tween;
using Engine::Tweens;

int FeedbackText::OrderFor(int amount) {
    // The conversion drops the fraction: 1000 gives 32 + 20 = 52, while 1 and 30 both give 20. At
    // 500,000 the result is 16403, just above kWordOrder.
    return std::abs(static_cast<int>(static_cast<float>(amount) * 0.032767f) + 20);
}

void FeedbackText::OnCreate() {
    if (!sortingGroup) sortingGroup = object().GetComponent<Engine::SortingGroup>();
    if (!text) text = object().GetComponentInChildren<Engine::WorldText>(true);
}

// An object switched off before its animation ends must not keep moving its text, or the old
// tweens would run on into its next use.
void FeedbackText::OnDisable() { sequence_.Kill(); }

void FeedbackText::SetValue(int amount) {
    _stringBuilder.clear();
    _stringBuilder += std::to_string(amount);
    if (Engine::WorldText* t = text.get()) t->SetText(_stringBuilder);
    if (Engine::SortingGroup* group = sortingGroup.get()) group->SetSortingOrder(OrderFor(amount));
}

void FeedbackText::SetText(const std::string& value) {
    if (Engine::WorldText* t = text.get()) t->SetText(value);
    if (Engine::SortingGroup* group = sortingGroup.get()) group->SetSortingOrder(kWordOrder);
}

void FeedbackText::SetColor(Color color) {
    if (Engine::WorldText* t = text.get()) t->SetColor(color);
}

void FeedbackText::Deactivate() { object().SetActive(false); }

void FeedbackText::StartTween(FeedbackType type, float t) {
    // Killed before the reset below, otherwise the old tweens would go on changing the child
    // beside the new ones.
    sequence_.Kill();
    Engine::WorldText* label = text.get();
    if (!label) return;
    Engine::Object& child = label->object();
    // The last animation left the child moved and perhaps scaled, so a reused object has to be put
    // back to rest.
    child.SetLocalScale({1.f, 1.f, 1.f});
    child.SetLocalPosition({});
    // End points are worked out once from this position, so they do not follow a root that moves
    // later.
    const Engine::Vec3 origin = object().position();
    const float x0 = origin.x, y0 = origin.y;
    // Mirrors the sideways drift at random, so texts from one spot spread to both sides.
    const float s = Engine::Random::Range(0, 2) == 0 ? -1.f : 1.f;
    Engine::Handle<Engine::WorldText> handle(label);

    auto rise = [&](float to, float duration, Ease ease) { return Tweens::MoveY(child, to, duration, {.ease = ease}); };
    auto drift = [&](float by, float duration, Ease ease) { return Tweens::MoveX(child, x0 + s * by, duration, {.ease = ease}); };
    auto scale = [&](float to, float duration, Ease ease) { return Tweens::LocalScale(child, to, duration, {.ease = ease}); };
    auto colour = [&](Color to, float duration, Ease ease) {
        // Starts from white whatever colour was set before. The callback runs after StartTween has
        // returned, so it holds its own copy of the handle and checks it instead of using the
        // local label.
        return Tweens::FromTo<Color>(Color::White(), to, duration, [handle](Color c) {
            if (handle) handle->SetColor(c);
        }, {.ease = ease, .owner = &child});
    };
    auto fade = [&](float from, float to, float duration) {
        return Tweens::FromTo<float>(from, to, duration, [handle](float a) {
            if (handle) handle->SetAlpha(a);
        }, {.ease = Ease::OutQuad, .owner = &child});
    };

    if (type == FeedbackType::Sap) {
        // Sap has no animation; a text of it would stay on screen for good.
        Deactivate();
        return;
    }

    Engine::Sequence seq = Tweens::CreateSequence({.owner = &object()});
    const float xTime = xMotionDuration * t;
    // The shape shared by critical hits: a jump of one unit while growing to 1.6, a shrink to 1.25
    // starting at 0.2 seconds, a drop to 0.4 above the start and a short hold. Callers scale the
    // times they pass by t where wanted, while the drift, the start of the shrink and the hold
    // keep fixed times.
    auto crit = [&](float riseTime, Color to, float colourAt, float colourTime, float settleAt, float scaleTime,
                    float secondScaleTime) {
        seq.Append(rise(y0 + 1.f, riseTime, Ease::OutQuad));
        seq.Join(drift(0.1f, 0.1f, Ease::Default));
        seq.Join(scale(1.6f, scaleTime, Ease::OutQuad));
        // A start of zero runs the colour change alongside the jump. A later start places it at
        // that time in the sequence.
        if (colourAt <= 0.f)
            seq.Join(colour(to, colourTime, Ease::OutQuad));
        else
            seq.Insert(colourAt, colour(to, colourTime, Ease::OutQuad));
        seq.Insert(0.2f, scale(1.25f, secondScaleTime, Ease::InQuad));
        seq.Insert(settleAt, rise(y0 + 0.4f, 0.2f * t, Ease::OutQuart));
        seq.AppendInterval(0.25f);
    };

    switch (type) {
        case FeedbackType::Physical:
            // At t = 1 the rise takes 0.4 seconds and the default drift 0.6, so the text still
            // slides after it stops rising.
            seq.Append(rise(y0 + 0.6f, 0.4f * t, Ease::OutQuad));
            seq.Join(drift(xMotion, xTime, xEase));
            break;
        case FeedbackType::Magic:
        case FeedbackType::Reaction:
            if (type == FeedbackType::Magic)
                seq.Append(rise(y0 + 0.6f, 0.667f * t, Ease::Linear));
            else
                seq.Append(rise(y0 + 0.5f, 0.667f * t, Ease::InQuad));
            seq.Join(drift(xMotion, xTime, xEase));
            // Covers the second half of the rise: at t = 1 it starts at 0.333 and ends at about
            // 0.667 seconds.
            seq.Insert(0.333f * t, fade(1.f, 0.f, 0.333f * t));
            break;
        case FeedbackType::Reagent:
            seq.Append(scale(1.25f, 0.55f * t, Ease::OutQuad));
            seq.Join(drift(xMotion, xTime, xEase));
            seq.Join(rise(y0 + 0.25f, 0.25f * t, Ease::OutQuad));
            seq.Append(fade(1.f, 0.f, 0.25f * t));
            break;
        case FeedbackType::Poison:
        case FeedbackType::Bleed:
        case FeedbackType::Decay:
        case FeedbackType::Burn:
            seq.Append(rise(y0 + 0.5f, 0.5f * t, Ease::InQuad));
            // Half as far again as the other kinds: 0.525 with the default xMotion of 0.35.
            seq.Join(drift(1.5f * xMotion, xTime, xEase));
            break;
        case FeedbackType::Heal:
        case FeedbackType::Mana:
            // Healing floats up and mana sinks. Their times ignore t, and the fade at 0.5 lasts
            // 0.167 seconds so that it ends with the movement.
            seq.Append(rise(type == FeedbackType::Heal ? y0 + 0.75f : y0 - 0.25f, 0.667f, Ease::Linear));
            seq.Join(drift(xMotion, 0.667f, Ease::Linear));
            seq.Insert(0.5f, fade(1.f, 0.f, 0.167f));
            break;
        case FeedbackType::PhysicalCrit: crit(0.5f * t, physicalCritColor, 0.f, 0.5f * t, 0.3f * t, 0.3f, 0.2f); break;
        case FeedbackType::MagicCrit: crit(0.437f * t, magicCritColor, 0.2f, 0.467f * t, 0.437f * t, 0.3f, 0.2f); break;
        case FeedbackType::ReactionCrit: {
            const float T = 0.45f * t;
            crit(T, reactionCritColor, 0.2f, T, T, 0.3f, 0.2f);
            break;
        }
        // Unlike the other crits, this one scales its grow and shrink times by t as well.
        case FeedbackType::ReagentCrit: crit(0.3f * t, reagentCritColor, 0.2f, 0.6f * t, 0.3f * t, 0.3f * t, 0.2f * t); break;
        case FeedbackType::Evade:
        case FeedbackType::Generic:
            seq.Append(rise(y0 + 0.75f, 0.8f, Ease::Linear));
            seq.Join(drift(0.05f, 0.8f, Ease::Linear));
            seq.Join(colour(type == FeedbackType::Evade ? _evadeCol : _genericCol, 0.8f, Ease::InQuad));
            // Starts at 0.5 and lasts 0.3 seconds, ending with the 0.8 second rise.
            seq.Insert(0.5f, fade(1.f, 0.f, 0.3f));
            break;
        case FeedbackType::ReactionName:
            seq.Append(rise(y0 + 0.2f, 0.5f, Ease::InQuad));
            seq.Join(drift(0.05f, 0.5f, Ease::Linear));
            seq.Join(scale(1.333f, 0.2f, Ease::OutQuad));
            // The word fades in from 0.1 to 0.34 seconds, rests from the end of the rise at 0.5
            // until 0.8, and is gone at 1.3. None of this depends on t.
            seq.Insert(0.1f, fade(0.f, 1.f, 0.24f));
            seq.AppendInterval(0.3f);
            seq.Append(fade(1.f, 0.f, 0.5f));
            break;
        // Handled by the early return above; listed to keep the switch complete.
        case FeedbackType::Sap: break;
    }
    // Completion comes long after this call, when the component may be gone, so the callback goes
    // through a handle instead of this.
    Engine::Handle<FeedbackText> self(this);
    seq.OnComplete([self] {
        if (FeedbackText* feedback = self.get()) feedback->Deactivate();
    });
    sequence_ = seq;
}

void FeedbackText::RegisterTemplate() {
    Engine::ComponentTypes::Register<FeedbackText>(kTypeName);
    // A repeated call leaves the registered prefab as it is.
    if (Foundation::Prefabs::IsRegistered(kTypeName)) return;
    Foundation::Prefabs::Register(kTypeName, [](Engine::Object& root, const Engine::Asset& asset) {
        static const Engine::Json none = Engine::Json::object();
        // Asset data that is not an object is read as an empty one, so the defaults beside each
        // field apply. The empty object is static because data refers to it without copying.
        const Engine::Json& data = asset.data.is_object() ? asset.data : none;
        root.AddComponent<Engine::SortingGroup>(0, Engine::DesignerField(data, "sortingLayer", 5));
        Engine::Object& child = root.world().CreateObject("Text", &root);
        Engine::WorldTextDef def;
        def.fontSize = Engine::DesignerField(data, "fontSize", 0.45f);
        def.outlineColor = Color::Black();
        def.outlineWidth = Engine::DesignerField(data, "outlineWidth", 2.f);
        child.AddComponent<Engine::WorldText>(def);
        // Added last because OnCreate looks for the sorting group and the text child, which have
        // to exist by then.
        FeedbackText& text = root.AddComponent<FeedbackText>();
        // Passing the member's own value as the default keeps the one from the class when the
        // asset has no such field.
        text.xMotion = Engine::DesignerField(data, "xMotion", text.xMotion);
        text.xMotionDuration = Engine::DesignerField(data, "xMotionDuration", text.xMotionDuration);
    });
}

}  // namespace Duskreach::Combat
