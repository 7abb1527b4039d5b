#pragma once
// What the player sees over one fighting entity: floating numbers for damage, heals, life steal
// and mana, words for a dodge, a parry, a reaction or any message, a short colour flash of the
// entity's sprite when it is hit or healed, and a screen shake when a reaction triggers on it.
// Texts come from the pool "FeedbackText"; the player's settings decide which numbers show.
#include "combat/combat_events.h"
#include "foundation/shared/damage_result.h"
#include "combat/feedback_type.h"
#include "foundation/shared/reaction_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/feedback/feedback_text_settings.h"

#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
class Material;
class RendererComponent;
}  // namespace Duskreach::Engine
namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::Combat {

class FeedbackText;

class CombatFeedback : public Engine::Component {
public:
    static constexpr const char* kPoolKey = "FeedbackText";
    static constexpr const char* _dodged = "Dodged";
    static constexpr const char* _parried = "Parried";
    static constexpr const char* _tableDb = "Table_Characters";

    // Designer data.
    Engine::Handle<CombatEvents> combatEvents;
    Engine::Handle<Engine::RendererComponent> spriteRenderer;
    Engine::Handle<Player::CharacterEvents> characterEvents;  // the player only
    Engine::ObjectHandle textSpawnPoint;
    std::shared_ptr<const Engine::Material> damageMat;
    std::shared_ptr<const Engine::Material> healMat;
    float flashDuration = 0.16f;

    // Whether a number of that size shows over this entity.
    bool DisplayDamage(int damage) const;
    Engine::Color GetDamageColor(const DamageResult& damage, bool overPlayer) const;
    // Animation time factor: d / 262144 within [1, 2].
    static float ExtendDuration(int damage);
    // Text size: 0.8 + 0.1 d / 65536 within [0.8, 1.2], on every axis.
    static Engine::Vec3 ScaleDamageText(int damage);
    // Only hits of the formula's four types flash.
    static bool ShouldStartDamageFeedback(DamageType type);
    static FeedbackType TextKind(const DamageResult& damage, bool& shown);

    ReactionType reaction() const { return reaction_; }
    bool isPlayer() const { return isPlayer_; }
    bool isFrozen() const { return isFrozen_; }
    bool flashing() const { return flashRoutine_.alive(); }
    const std::shared_ptr<Engine::Material>& defaultMaterial() const { return defaultMat_; }

    // Hub handlers.
    void CombatEvents_OnTakeDamage(float healthPercent, int currentHealth, const DamageResult& damage);
    void CombatEvents_OnHeal(float healthPercent, int currentHealth, int healAmount, HealType healType);
    void CombatEvents_OnLifeSteal(int lifeStolen, float hpPercent, Player::PassiveCategory passive);
    void CombatEvents_OnDamageImmune(const DamageResult& damage, bool evasion);
    void CharacterEvents_OnSpawnFeedbackText(const std::string& text);
    void OnReactionTriggeredEvent(const Reaction* reaction);
    void CombatEvents_OnReactionFeedback(ReactionType type);
    void CombatEvents_OnFreeze(ConditionType type, float duration, float auxiliary, Engine::Vec3 direction, EntityStats* applier);
    void CombatEvents_OnUnfreeze(ConditionType type);
    void CombatEvents_OnEnemySpawned(const Enemies::EnemyDetailsSO* details);
    void OnDestroyHandle(CombatEvents* hub, bool isPlayer, int points);
    void CharacterEvents_OnManaChanged(int currentMp, int mpChange, float mpFraction, bool displayFeedback);
    void OnGameEventHandler(std::string_view name);

    void ActivateReactionFeedback(ReactionType type);
    void SpawnReactionText();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    enum class Spot { Jittered, Plain, Reaction };
    FeedbackText* GetFeedbackText(Spot spot);
    void SpawnDamageText(FeedbackType kind, const DamageResult& damage);
    void StartDamageFeedbackRountine();
    void StartHealFeedbackRountine();
    Engine::Routine FeedbackRoutine(std::shared_ptr<Engine::Material> material, float duration);
    void StopFlash();
    void RestoreDefaultMaterial();
    void Subscribe();

    Engine::RoutineHandle flashRoutine_;
    Foundation::FeedbackTextSettings feedbackConfig_;
    std::shared_ptr<Engine::Material> defaultMat_;
    ReactionType reaction_ = ReactionType::None;
    bool isPlayer_ = false;
    bool isFrozen_ = false;
    std::shared_ptr<Engine::Material> damageMaterial_;
    std::shared_ptr<Engine::Material> healMaterial_;
    int hitEffectBlend_ = 0;
};

}  // namespace Duskreach::Combat
