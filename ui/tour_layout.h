#pragma once
// The widgets of a guided tour on a canvas of their own above the HUD: the dimming overlay, the
// highlight frame, the message text and the offer with its two buttons.
#include <string>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::UI {

class TourPresenter;
struct TourOffer;

void BuildTourLayout(Engine::World& world, const std::string& name, TourPresenter& presenter, TourOffer& offer);

}  // namespace Duskreach::UI
