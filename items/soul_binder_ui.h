#pragma once
// The soul binder window: the player picks a gear piece carried in the bag and a soul binder,
// then either extracts one of the piece's affixes into an empty binder (the piece rolls a
// replacement with as many upgrades) or imbues a filled binder's affix into the piece
// (appended below four affixes, else replacing the chosen one; the binder is used up). Both
// need the piece's shown level to reach the binder's, cost the binder's Rozuvov or a video,
// are checked in full before anything is paid, and end with one save of the whole account.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "gear/gear_bonus_instance.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Text;
class Object;
class CanvasGroup;
}  // namespace Duskreach::Engine
namespace Duskreach::Gear {
class GearInstance;
class GearBonusSelectableUI;
}  // namespace Duskreach::Gear

namespace Duskreach::Items {

class SoulBinder;
class GearSlotUI;
class SoulbinderSlotUI;

class SoulBinderUI : public Engine::Component {
public:
    Engine::Handle<Engine::CanvasGroup> soulbinderGrid;
    Engine::Handle<Engine::CanvasGroup> extractionCanvas, soulbindCanvas, tooltipCanvasGroup;
    Engine::Handle<Engine::Text> soulbinderName, gearName, costText;
    Engine::Handle<Engine::Object> bindingLink;
    Engine::Handle<Gear::GearBonusSelectableUI> stageExtraction;
    std::vector<Engine::Handle<Gear::GearBonusSelectableUI>> tooltipSelectables;
    Engine::Handle<Gear::GearBonusSelectableUI> stageSoulbinding;
    std::vector<Engine::Handle<Gear::GearBonusSelectableUI>> soulbindingSelectables;
    Engine::Handle<Engine::CanvasGroup> soulbindablesCanvas;

    // Opened on its own (not from the crafter's screen): lists the bag when shown.
    bool displayOnEnable = false;

    void DisplaySoulBinder();
    void Hide();
    void ToggleSoulbinderGrid();
    void RaiseExtractRequest();
    void RaiseSoulbindRequest();
    void Extract();
    void ExtractWithNoFees();
    void Soulbind();
    void SoulbindWithNoFees();
    void SetBinding(bool bind);
    GearSlotUI* GetGearSlot(const std::string& gearInstanceId);
    void SelectAnySoulbinderSlot();
    void CleanTutorialWindow();

    void StaticEvents_OnSoulbinderSelected(Engine::Handle<SoulBinder> binder);
    void StaticEvents_OnGearBonusSelected(int index);
    void StaticEvents_OnGearInstanceSelected(Gear::GearInstance* instance, int index);
    void StaticEvents_OnGameEvent(std::string_view gameEvent);

    bool CanExtract();
    bool CanBind();
    // Empty when the binder's affix may go into the piece; else the refusal's text.
    static std::string SuitableAffix(const Gear::GearInstance& piece, const Gear::GearBonusInstance* chosen,
                                     const Gear::GearBonusInstance& binderAffix);
    std::string GenerateBindingMessage(const Gear::GearBonusInstance& binderAffix, bool bindOnly) const;

    Gear::GearInstance* selectedGear() const;
    const std::shared_ptr<SoulBinder>& selectedSoulbinder() const { return selectedSoulbinder_; }
    int selectedIndex() const { return selectedIndex_; }
    const std::vector<std::string>& gearInstances() const { return gearInstancesList_; }
    const std::vector<std::shared_ptr<SoulBinder>>& soulBinders() const { return soulBindersList_; }
    bool extractionShown() const;
    bool soulbindShown() const;
    bool gridShown() const { return showSoulbinders_; }

protected:
    void OnEnable() override;

private:
    void FindSlots();
    void FillGear();
    void FillSoulbinders();
    void DisplaySlots();
    void DisplayCanvas();
    void ShowExtraction();
    void ShowSoulbinding();
    void StageSoulbindAffix(int index);
    void SetCost();
    void HideViews();
    void ClearGearSelected();
    void ClearSoulbinderSelected();
    void ExtractAffix();
    void ImbueAffix(int position);
    int ImbuePosition() const;
    std::string LevelMessage() const;
    void Refuse(const std::string& text);

    std::vector<Engine::Handle<GearSlotUI>> gearSlots_;
    std::vector<Engine::Handle<SoulbinderSlotUI>> soulBinderSlots_;
    std::vector<std::string> gearInstancesList_;
    std::vector<std::shared_ptr<SoulBinder>> soulBindersList_;
    std::string selectedGear_;
    std::optional<Gear::GearBonusInstance> selectedAffix_;
    int selectedIndex_ = -1;
    std::shared_ptr<SoulBinder> selectedSoulbinder_;
    bool showSoulbinders_ = false;
    bool slotsFound_ = false;
};

}  // namespace Duskreach::Items
