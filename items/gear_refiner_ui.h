#pragma once
// The blacksmith's refiner: turns catalysts and Rozuvov into gear experience for a piece
// carried in the bag, and breaks a capped piece's level limit for twice its recipe. The player
// picks a piece and a catalyst stack, sets the count (1 up to one more than the cap needs),
// sees the staged level and experience, and confirms; the experience then flows into the piece
// over two seconds (skippable). Each operation is all or nothing: what it takes is checked
// before anything is paid, and once it is done the whole account is saved at once. A flow cut
// short by closing the window grants the rest at once before that save.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Image;
class Text;
class Object;
class CanvasGroup;
}  // namespace Duskreach::Engine
namespace Duskreach::Gear {
class GearInstance;
}

namespace Duskreach::Items {

class GearCatalyst;
class GearSlotUI;
class RefinerSlotUI;
class CraftingRecipeSO;

class GearRefinerUI : public Engine::Component {
public:
    static constexpr float kFlowSeconds = 2.f;
    static constexpr float kCountWait = 0.1f;
    static constexpr int kBreakMultiplier = 2;

    Engine::Handle<Engine::CanvasGroup> refinerCanvasGroup;
    Engine::Handle<RefinerSlotUI> catalystSelectedSlot;
    Engine::Handle<Engine::CanvasGroup> catalystsCanvasGroup;
    std::vector<Engine::Handle<RefinerSlotUI>> catalystSlots;
    Engine::Handle<Engine::Image> xpBar;
    Engine::Handle<Engine::Text> nameText, currentLvText, stagedLvText, xpToNextLvText, stagedTotalExpText, refineText;
    Engine::Handle<Engine::Object> arrowToStaged;
    Engine::Color stagingColor{0.45f, 1.f, 0.45f, 1.f};
    Engine::Handle<Engine::Text> refineCostText;
    Engine::Handle<Engine::CanvasGroup> breakTCanvasGroup;
    // One row per breakthrough material: "name  have/need".
    std::vector<Engine::Handle<Engine::Text>> breakResSlots;
    Engine::Handle<Engine::Text> breakTCostText;
    // UI_Strings keys.
    std::string skipText = "Skip", refineButtonText = "Refine", refineRequestText = "RefineRequest",
                notEnoughRozuvov = "NotEnoughRozuvov", gearLimitReached = "GearLimitReached",
                gearLimitAlreadyBroken = "GearLimitAlreadyBroken", gearLimitBroken = "GearLimitBroken",
                notEnoughResources = "NotEnoughResources", useResBreakthrough = "UseResBreakthrough";

    // Opened on its own (not from the blacksmith's entry buttons): lists the bag when shown.
    bool displayOnEnable = false;

    void DisplayRefiner();
    void StaticEvents_GearInstanceSelected(Gear::GearInstance* instance, int index);
    void StaticEvents_GearCatalystSelected(Engine::Handle<GearCatalyst> catalyst, Engine::Handle<RefinerSlotUI> slot);
    void ModifyCatalystQuantity(int quantity);
    void MaxCatalystQuantity();
    void MinCatalystQuantity();
    void RefineGearRequest();
    void RefineGear();
    void RefineGearWithNoFees();
    void BreakLimitRequest();
    void BreakLimit();
    void BreakLimitWithNoFees();
    void ToggleCatalystSelect();
    void ClearStagedGear();
    void StaticEvents_OnGameEvent(std::string_view gameEvent);
    void StaticEvents_OnProcessGearExperience(int expToProcess);
    void StaticEvents_OnGearLevelUp(const std::string& gearGuid, int level);

    // The largest count of a stack: one more than the cap needs, at most the stack.
    int MaxCatalystQuantity(const GearCatalyst& stack) const;
    Gear::GearInstance* selectedGear() const;
    const std::vector<std::string>& refineableGear() const { return refineable_; }
    const std::vector<std::shared_ptr<GearCatalyst>>& catalysts() const { return catalysts_; }
    const std::shared_ptr<GearCatalyst>& selectedCatalyst() const { return catalystSelected_; }
    int catalystQuantity() const { return catalystQuantity_; }
    int breakthroughCost() const { return breakthroughCost_; }
    const CraftingRecipeSO* breakthroughRecipe() const { return recipe_; }
    bool processingExp() const { return processingExp_; }
    bool breakthroughShown() const { return breakthroughShown_; }
    bool catalystsShown() const { return showCatalysts_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;

private:
    void FindGearSlots();
    void FillRefineableGear();
    void FindCatalysts();
    void SetUpCatalysts();
    void OpenRefinerWindow(Gear::GearInstance& piece);
    void OpenBreakthroughWindow(Gear::GearInstance& piece);
    void SetUpResources(const CraftingRecipeSO* recipe);
    void Restage();
    void StageCost();
    void StageLevel();
    void StageXpToLvUp();
    void ShowProgress(const Gear::GearInstance& piece);
    void StartRefinement();
    void BreakLevelLimit();
    void FinishFlow();
    void SetRefineLabel(const std::string& key);
    void Fade(const Engine::Handle<Engine::CanvasGroup>& group, bool shown);

    std::vector<Engine::Handle<GearSlotUI>> refineableGearSlots_;
    std::vector<std::string> refineable_;
    std::vector<std::shared_ptr<GearCatalyst>> catalysts_;
    std::string gearSelected_;
    std::shared_ptr<GearCatalyst> catalystSelected_;
    Engine::Handle<RefinerSlotUI> catalystSlotSelected_;
    const CraftingRecipeSO* recipe_ = nullptr;
    int catalystQuantity_ = 0;
    int breakthroughCost_ = 0;
    bool slotsFound_ = false;
    bool showCatalysts_ = false;
    bool canModifyQty_ = true;
    bool endGearExpProcess_ = false;
    bool processingExp_ = false;
    bool breakthroughShown_ = false;
    bool skipping_ = false;
    // The count change waiting out its pause.
    int pendingStep_ = 0;
    float countWait_ = 0.f;
    // The flow: points in all, what is still to come, seconds since it began, and its piece.
    int flowPoints_ = 0;
    float flowPrevious_ = 0.f;
    float flowElapsed_ = 0.f;
    std::string flowGear_;
};

}  // namespace Duskreach::Items
