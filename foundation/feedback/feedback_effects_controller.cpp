/*
 * Turns feedback requests into tweens on the post-processing volume, the follow camera and a
 * full-screen flash. A request arrives as a type, is looked up in the table built at creation, and
 * goes to one play method chosen by that type. Vignette, chromatic aberration, shake and flash
 * keep one sequence each, and a new effect kills the running one of its own kind first, so that
 * two do not write the same values. The tween setters hold handles rather than raw pointers,
 * because their target can disappear while a sequence runs.
 */
#include "foundation/feedback/feedback_effects_controller.h"

#include "engine/platform/application.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "foundation/settings/setting_queries.h"

namespace Duskreach::Foundation {
namespace {

// Gives a readable name for the log. The table is indexed by the enum's numeric value, so its
// order must follow the enum; values outside 0 to 15 give "Unknown".
const char* EffectName(FeedbackEffectType type) {
    static const char* const names[] = {"None",    "Normal",  "CriticalHp", "CriticalHit", "Frozen",   "Unfrozen",
                                        "Death",   "Shake01", "Shake02",    "Shake03",     "Shake04",  "Shake05",
                                        "Haptic01", "Haptic02", "Haptic03", "DamageFlash"};
    const int i = static_cast<int>(type);
    return i >= 0 && i <= 15 ? names[i] : "Unknown";
}

}  // namespace

void FeedbackEffectsController::OnCreate() {
    _volume = object().GetComponent<Engine::PostProcessVolume>();
    // An object without a volume gets one here, so the effects have something to write to.
    if (!_volume) _volume = &object().AddComponent<Engine::PostProcessVolume>();
    if (Engine::CanvasGroup* flash = damageFlash.get()) flash->object().SetActive(false);
    for (const FeedbackData& row : feedbackData) _feedbackDataDict[row.type] = row;  // a later row wins
}

void FeedbackEffectsController::OnEnable() {
    Keep(GameStaticEvents::OnFeedbackEffectActivated.Subscribe(this, &FeedbackEffectsController::OnFeedbackEffectActivatedEvent));
    Keep(GameStaticEvents::OnSettingsValueChanged.Subscribe(this, &FeedbackEffectsController::OnSettingsValueChangedEventHandler));
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &FeedbackEffectsController::OnEnemyDamagedHandler));
}

void FeedbackEffectsController::OnStart() {
    const GameSettings* settings = GameSettings::TryInstance();
    if (Engine::PostProcessVolume* v = _volume.get()) {
        v->bloom.active = true;
        // Without a settings object the bloom starts at 0; later changes arrive through the
        // settings event.
        v->bloom.intensity = static_cast<float>(settings ? settings->GetValueSetting(SettingsType::Bloom) : 0);
    }
}

void FeedbackEffectsController::OnSettingsValueChangedEventHandler(SettingsType type, int value) {
    if (type != SettingsType::Bloom) return;
    if (Engine::PostProcessVolume* v = _volume.get()) v->bloom.intensity = static_cast<float>(value);
}

void FeedbackEffectsController::OnFeedbackEffectActivatedEvent(FeedbackEffectType type) {
    auto it = _feedbackDataDict.find(type);
    // A type with no row in the designer table is logged and skipped, so no effect plays with
    // default values.
    if (it == _feedbackDataDict.end()) {
        Engine::Log::Error("FeedbackData for {} not found", EffectName(type));
        return;
    }
    PlayFeedbackEffect(it->second);
}

// Several types share a method and differ only in their row's values. A type without a case here
// plays nothing, even when it has a row.
void FeedbackEffectsController::PlayFeedbackEffect(const FeedbackData& data) {
    switch (data.type) {
        case FeedbackEffectType::Normal:
        case FeedbackEffectType::Unfrozen: ReturnToNormal(data); break;
        case FeedbackEffectType::CriticalHp: PlayCriticalHpEffect(data); break;
        case FeedbackEffectType::CriticalHit: PlayChromaticAbbEffect(data); break;
        case FeedbackEffectType::Frozen:
        case FeedbackEffectType::Death: PlayVignetteEffect(data); break;
        case FeedbackEffectType::Shake01:
        case FeedbackEffectType::Shake02:
        case FeedbackEffectType::Shake03:
        case FeedbackEffectType::Shake04:
        case FeedbackEffectType::Shake05: ShakeCamera(data); break;
        case FeedbackEffectType::DamageFlash: PlayDamageFlashEffect(data); break;
        default: break;
    }
}

void FeedbackEffectsController::OnEnemyDamagedHandler(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&,
                                                      Combat::ReactionType, Player::PassiveCategory,
                                                      Player::SkillAction action) {
    using Player::SkillAction;
    // Only these five actions give a haptic impulse; enemy damage from any other action passes
    // silently.
    if (action == SkillAction::A || action == SkillAction::B || action == SkillAction::C ||
        action == SkillAction::NormalAttack || action == SkillAction::LastComboAttack)
        PlayHapticFeedback();
}

void FeedbackEffectsController::PlayHapticFeedback() {
    if (Foundation::IsOn(SettingsType::HapticFeedback)) Engine::Application::HapticImpulseMedium();
}

namespace {
using Engine::Handle;
using Engine::PostProcessVolume;
using Engine::Tweens;
}  // namespace

// Eases intensity, smoothness and colour together, then switches the vignette off. It leaves at
// once when the intensity is already zero, as there is nothing to fade.
void FeedbackEffectsController::ReturnToNormal(const FeedbackData& data) {
    PostProcessVolume* v = _volume.get();
    if (!v || v->vignette.intensity <= 0.f) return;
    _vignetteTween.Kill();
    // The colour jumps to the row's colour first, since the colour tween below starts from it and
    // not from the current one.
    v->vignette.color = data.color;
    Handle<PostProcessVolume> h(v);
    const Engine::TweenSettings ts{.ease = data.ease};
    Engine::Sequence seq = Tweens::CreateSequence({.owner = &object()});
    seq.Append(Tweens::FromTo<float>(v->vignette.intensity, data.intensity, data.duration, [h](float x) {
        if (h) h->vignette.intensity = x;
    }, ts));
    seq.Join(Tweens::FromTo<float>(v->vignette.smoothness, data.smoothness, data.duration, [h](float x) {
        if (h) h->vignette.smoothness = x;
    }, ts));
    seq.Join(Tweens::FromTo<Engine::Color>(data.color, _normalColor, data.duration, [h](Engine::Color c) {
        if (h) h->vignette.color = c;
    }, ts));
    seq.OnComplete([h] {
        if (h) h->vignette.active = false;
    });
    _vignetteTween = seq;
}

// Shared start of the effects that bring a vignette up. Both tweens begin at the volume's current
// values, so an effect that interrupts another carries on from where that one stood instead of
// jumping. The sequence is returned so that the caller can join more tweens to it.
Engine::Sequence FeedbackEffectsController::StartVignetteSequence(PostProcessVolume& v, const FeedbackData& data) {
    _vignetteTween.Kill();
    v.vignette.active = true;
    Handle<PostProcessVolume> h(&v);
    const Engine::TweenSettings ts{.ease = data.ease};
    Engine::Sequence seq = Tweens::CreateSequence({.owner = &object()});
    seq.Append(Tweens::FromTo<float>(v.vignette.intensity, data.intensity, data.duration, [h](float x) {
        if (h) h->vignette.intensity = x;
    }, ts));
    seq.Join(Tweens::FromTo<float>(v.vignette.smoothness, data.smoothness, data.duration, [h](float x) {
        if (h) h->vignette.smoothness = x;
    }, ts));
    _vignetteTween = seq;
    return seq;
}

void FeedbackEffectsController::PlayCriticalHpEffect(const FeedbackData& data) {
    PostProcessVolume* v = _volume.get();
    if (!v) return;
    // The warning colour shows at once; only its strength eases in.
    v->vignette.color = data.color;
    StartVignetteSequence(*v, data);
}

void FeedbackEffectsController::PlayVignetteEffect(const FeedbackData& data) {
    PostProcessVolume* v = _volume.get();
    if (!v) return;
    Engine::Sequence seq = StartVignetteSequence(*v, data);
    Handle<PostProcessVolume> h(v);
    // Joined, so the colour changes during the same time as intensity and smoothness, starting
    // from the colour now on screen.
    seq.Join(Tweens::FromTo<Engine::Color>(v->vignette.color, data.color, data.duration, [h](Engine::Color c) {
        if (h) h->vignette.color = c;
    }, {.ease = data.ease}));
}

// One pulse: up to the row's intensity, then back to 0, after which the effect is switched off.
// Each half takes the full duration, so a row with 0.2 seconds pulses for 0.4. A repeat during a
// pulse rises from the current intensity.
void FeedbackEffectsController::PlayChromaticAbbEffect(const FeedbackData& data) {
    if (!Foundation::IsOn(SettingsType::ChromaticAberration)) return;
    PostProcessVolume* v = _volume.get();
    if (!v) return;
    _chromAbbTween.Kill();
    v->chromaticAberration.active = true;
    Handle<PostProcessVolume> h(v);
    const Engine::TweenSettings ts{.ease = data.ease};
    auto set = [h](float x) {
        if (h) h->chromaticAberration.intensity = x;
    };
    Engine::Sequence seq = Tweens::CreateSequence({.owner = &object()});
    seq.Append(Tweens::FromTo<float>(v->chromaticAberration.intensity, data.intensity, data.duration, set, ts));
    seq.Append(Tweens::FromTo<float>(data.intensity, 0.f, data.duration, set, ts));
    seq.OnComplete([h] {
        if (h) h->chromaticAberration.active = false;
    });
    _chromAbbTween = seq;
}

void FeedbackEffectsController::PlayDamageFlashEffect(const FeedbackData& data) {
    if (!Foundation::IsOn(SettingsType::DamageFlash)) return;
    Engine::CanvasGroup* flash = damageFlash.get();
    if (!flash) return;
    _damageFlashTween.Kill();
    flash->object().SetActive(true);
    Handle<Engine::CanvasGroup> h(flash);
    const Engine::TweenSettings ts{.ease = data.ease};
    auto set = [h](float a) {
        if (h) h->alpha = a;
    };
    // Here the duration covers the whole flash, unlike the chromatic pulse: 0.2 seconds give 0.1
    // up to full alpha and 0.1 back to 0.
    const float half = data.duration / 2.f;
    Engine::Sequence seq = Tweens::CreateSequence({.owner = &object()});
    seq.Append(Tweens::FromTo<float>(flash->alpha, 1.f, half, set, ts));
    seq.Append(Tweens::FromTo<float>(1.f, 0.f, half, set, ts));
    seq.OnComplete([h] {
        // The flash object is active only while it plays; it is hidden again once the alpha has
        // reached 0.
        if (h) h->object().SetActive(false);
    });
    _damageFlashTween = seq;
}

// Ranks shakes by the order of their enum values. While Shake03 runs, Shake02 is dropped, but
// Shake03 or Shake05 kills it and starts over from the camera's current gains.
void FeedbackEffectsController::ShakeCamera(const FeedbackData& data) {
    if (!Foundation::IsOn(SettingsType::ScreenShake)) return;
    if (data.type < _currentEffectType) return;  // a weaker shake never interrupts a stronger one
    _currentEffectType = data.type;
    _cameraShakeTween.Kill();
    Engine::FollowCamera* cam = vCam.get();
    Engine::Handle<FeedbackEffectsController> self(this);
    Engine::Sequence seq = Tweens::CreateSequence({.owner = &object()});
    if (cam) {
        Handle<Engine::FollowCamera> h(cam);
        const Engine::TweenSettings ts{.ease = data.ease};
        auto amplitude = [h](float x) {
            if (h) h->SetAmplitudeGain(x);
        };
        seq.Append(Tweens::FromTo<float>(cam->amplitudeGain(), data.intensity, data.duration, amplitude, ts));
        // For shakes the row's smoothness serves as the frequency gain. It is reached while the
        // amplitude rises; the amplitude alone is then brought back to 0, which ends the shake.
        seq.Join(Tweens::FromTo<float>(cam->frequencyGain(), data.smoothness, data.duration, [h](float x) {
            if (h) h->SetFrequencyGain(x);
        }, ts));
        seq.Append(Tweens::FromTo<float>(data.intensity, 0.f, data.duration, amplitude, ts));
    } else {
        // With no camera the sequence still lasts as long as a real shake, rise plus fall, so the
        // rank is held for the same time: 0.4 seconds for a duration of 0.2.
        seq.AppendInterval(2.f * data.duration);
    }
    // Normal ranks below the shakes, so setting it back lets any of them start again. Without this
    // step weaker shakes would stay refused after the first strong one.
    seq.OnComplete([self] {
        if (FeedbackEffectsController* c = self.get()) c->_currentEffectType = FeedbackEffectType::Normal;
    });
    _cameraShakeTween = seq;
}

}  // namespace Duskreach::Foundation
