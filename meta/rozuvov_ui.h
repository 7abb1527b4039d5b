#pragma once
// A Rozuvov counter: the account balance, or with `dropped` the Rozuvov picked up in this run.
// It writes a frame after the event so that the run statistics have counted the pickup first.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

#include <string>

namespace Duskreach::Engine {
class Text;
class Object;
struct RectTransformDef;
}

namespace Duskreach::Economy {

class RozuvovUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> balanceText;
    bool dropped = false;

    // "1,234" below 100,000, then "150.00K", and from ten million "12.50M".
    static std::string FormatBalance(int balance);
    // A counter with its gold coin mark and its number, placed by rect under a canvas object.
    static RozuvovUI& Build(Engine::Object& parent, const Engine::RectTransformDef& rect, bool dropped);

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void UpdateBalance(int rozuvov);
    void Write(int rozuvov);
    static Engine::Routine WriteNextFrame(RozuvovUI* counter, int rozuvov);
    Engine::RoutineHandle update_;
};

}  // namespace Duskreach::Economy
