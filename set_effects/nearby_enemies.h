#pragma once
// Nearby Enemies: five times a second the living enemies close to the player are counted; the
// boosts either switch on and off at a threshold count or scale with the count.
#include "combat/stat_change.h"
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <map>
#include <string_view>
#include <vector>

namespace Duskreach::SetEffects {

class GearSetNearbyEnemies : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetNearbyEnemies";

    // The slot's name and the effect's identifier.
    std::string passiveName = "Nearby Enemies";
    std::vector<Combat::StatBoost> statBoosts;  // each stat at most once
    bool stackable = false;
    bool increasingCount = true;  // threshold mode: on at or above the threshold, else at or below
    int enemiesNearby = 3;
    float radius = 3.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
    // The text both the asset and its component show.
    static std::string Describe(const std::vector<Combat::StatBoost>& boosts, bool stackable, bool increasing, int threshold, float radius);
};

class GearNearbyEnemiesComponent : public SetEffectComponent {
public:
    static constexpr float kDetectionInterval = 0.2f;

    void InitializeComponent(const GearSetNearbyEnemies& asset);
    std::string PassiveIdentifier() const override { return object().name(); }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return static_cast<float>(nearbyCount_); }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    bool buffApplied() const { return buffApplied_; }

private:
    void UndoEffect() override;
    void OnGameEvent(std::string_view message);
    void Replace(const Combat::StatBoost& boost, float amount);
    void PutOn();
    void TakeOff();
    static Engine::Routine Detect(Engine::Handle<GearNearbyEnemiesComponent> self);

    bool inRun_ = false;
    std::vector<Combat::StatBoost> statBoosts_;
    int enemiesNearby_ = 0;
    int nearbyCount_ = 0;
    float radius_ = 0.f;
    bool increasingCount_ = true;
    bool stackable_ = false;
    bool buffApplied_ = false;
    Engine::RoutineHandle detection_;
    std::map<Combat::Stats, std::vector<Combat::StatChange>> statChanges_;
};

}  // namespace Duskreach::SetEffects
