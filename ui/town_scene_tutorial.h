#pragma once
// The town's seven guided tours, each offered once, the first time the player reaches its place:
// the town, the guild hall, the blacksmith's crafting and refining benches, the crafter's bench
// and soul binder, and the glyph tree. The seen flags are a save record of their own; once a
// load finds all seven set, the account's town flag is set and the tours stay away for good.
#include "engine/flow/routine.h"
#include "engine/save/json.h"
#include "engine/save/save_participant.h"
#include "ui/tour_offer.h"
#include "ui/tour_presenter.h"
#include "ui/world_space_poi.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Items {
class EquipableGear;
class SoulBinder;
}  // namespace Duskreach::Items

namespace Duskreach::UI {

struct TownTutorialFlags {
    bool townTutorial = false;
    bool guildHallTutorial = false;
    bool blacksmithTutorial = false;
    bool blacksmithRefineTutorial = false;
    bool crafterTutorial = false;
    bool soulbinderTutorial = false;
    bool glyphTutorial = false;
};

DUSKREACH_RECORD(TownTutorialFlags, townTutorial, guildHallTutorial, blacksmithTutorial, blacksmithRefineTutorial,
                 crafterTutorial, soulbinderTutorial, glyphTutorial)

// The designer's points of every tour (asset "TownTutorial").
struct TownTourPointsData {
    std::vector<WorldSpacePOI> worldSpacePOIs, guildHallPOIs, blacksmithCraftingPOIs, blacksmithRefiningPOIs, craftingPOIs,
        craftingSoulbindPOIs, glyphPOIs;
};

DUSKREACH_RECORD(TownTourPointsData, worldSpacePOIs, guildHallPOIs, blacksmithCraftingPOIs, blacksmithRefiningPOIs, craftingPOIs,
                 craftingSoulbindPOIs, glyphPOIs)

// What a bench's screen does at the moments of its tour (select a recipe, show a panel, ...);
// the screen's owner sets them, an unset one passes.
struct TourStepHooks {
    std::function<void()> begin;
    // Point i comes up (before the glide); its text has been erased.
    std::function<void(int point)> pointShown;
    std::function<void(int point)> textErased;
    std::function<void()> end;
};

class TownSceneTutorial : public TourPresenter, public Engine::SaveParticipant {
public:
    static constexpr const char* kAssetAddress = "TownTutorial";
    // The tours, each its offer's text key in "UI_Strings" and its trigger's game event.
    static constexpr std::array<std::string_view, 7> kTours = {"TownSceneTutorial",  "GuildHallTutorial", "BlacksmithCrafting",
                                                               "BlacksmithRefining", "CrafterCrafting",   "CrafterSoulbind",
                                                               "GlyphMasterTutorial"};
    static constexpr float kTutorialGearExperience = 19887.f;

    TourOffer offer;
    TownTourPointsData points;
    std::shared_ptr<const Items::SoulBinder> tutorialSoulbinder;
    std::shared_ptr<const Items::EquipableGear> tutorialGear;
    std::map<std::string, TourStepHooks, std::less<>> stepHooks;
    // The account's town flag, read and set through the scene.
    std::function<bool()> townTutorialDone;
    std::function<void()> setTownTutorialDone;

    void PromptTutorial(std::string_view tutorialName);
    void FollowTutorial(std::string_view tutorialName);
    void SkipTutorial(std::string_view tutorialName);
    bool TurnOffTutorial() const;
    bool Seen(std::string_view tutorialName) const;
    bool touring() const { return tour_.alive(); }
    const TownTutorialFlags& flags() const { return flags_; }

    // The soul-binder tour's loan: a gear piece with experience and a binder with an affix.
    std::shared_ptr<Items::EquipableGear> GiveTutorialGear();
    std::shared_ptr<Items::SoulBinder> GiveTutorialSoulbinder();

    std::string GetGuid() const override;
    std::string OnSave() override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return false; }

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    bool* FlagOf(std::string_view tutorialName);
    const std::vector<WorldSpacePOI>* PointsOf(std::string_view tutorialName) const;
    Engine::Routine PlayTour(std::string name);
    void Remove();

    TownTutorialFlags flags_;
    Engine::RoutineHandle tour_;
    // Offers raised while one is open wait their turn.
    std::deque<std::string> waiting_;
};

}  // namespace Duskreach::UI
