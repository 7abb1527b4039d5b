#pragma once
// The tower's guided tour, offered on a new account's first run: the overlay dims the floor, the
// camera visits the points of interest and the player taps through their texts. Seen or
// skipped, it is not offered again.
#include "engine/flow/routine.h"
#include "ui/tour_offer.h"
#include "ui/tour_presenter.h"
#include "ui/world_space_poi.h"

#include <functional>
#include <vector>

namespace Duskreach::UI {

class GameSceneTutorial : public TourPresenter {
public:
    static constexpr const char* kAssetAddress = "TowerTutorial";

    TourOffer offer;
    std::vector<WorldSpacePOI> tutorialPointsOfInterests;
    // The account's flag, read and set through the scene.
    std::function<bool()> towerTutorialDone;
    std::function<void()> setTowerTutorialDone;

    void PromptFollowTutorial();
    void Follow();
    void Skip();
    bool touring() const { return tour_.alive(); }

protected:
    void OnStart() override;

private:
    Engine::Routine PlayTowerTutorial();
    void Remove();

    Engine::RoutineHandle tour_;
};

}  // namespace Duskreach::UI
