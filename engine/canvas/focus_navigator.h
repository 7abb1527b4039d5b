#pragma once
// Keyboard and gamepad use of the interface. Each frame the top-most focus scope that has a
// widget a person could use (interactable, on screen, not covered) is the active one; an open
// drop-down list counts as a scope over its window. One widget in it has the focus: Tab and
// Shift+Tab step through them in reading order, the arrows, the d-pad and the left stick move to
// the nearest one in that direction (a slider takes left and right as value steps), Enter or the
// south button uses it and Escape or the east button cancels. The focused widget gets its
// highlighted tint and a bright frame drawn over its window. The keys it used this frame are
// taken from the input service, so game code reading them sees no press.
#include "engine/canvas/event_system.h"
#include "engine/canvas/focus_scope.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/service.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

class World;
class Selectable;
class Dropdown;
class Canvas;
class InputService;

class FocusNavigator : public Service {
public:
    static constexpr Color kOutlineColor{1.f, 0.85f, 0.2f, 1.f};
    static constexpr float kOutlinePixels = 4.f;
    // A held direction moves once, then again after the delay and at every interval.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;
    static constexpr float kStickPress = 0.5f;

    explicit FocusNavigator(World& world);
    ~FocusNavigator() override;
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;
    // After the input and pointer events of the frame, before anything reads them.
    int order() const override { return -90; }

    void BeginFrame() override;
    void LateUpdate() override;

    // The focused widget; none while no scope is active.
    Selectable* focused() const;
    // A scope is up: the interface has the keyboard and the gamepad.
    bool active() const { return focused() != nullptr; }
    // The navigator used this control's press this frame ("enter", "buttonSouth").
    bool ConsumedThisFrame(std::string_view control) const;

    // Scopes join while enabled (FocusScope does it itself).
    void Add(FocusScope& scope);
    void Remove(FocusScope& scope);

private:
    enum class Dir { None, Up, Down, Left, Right };
    struct Item {
        Selectable* widget = nullptr;
        Vec2 centre;  // screen coordinates
        Vec2 size;    // pixels
    };
    struct Candidate {
        Handle<FocusScope> scope;  // none for an open drop-down list
        Handle<Dropdown> list;     // the drop-down whose list this is
        Object* top = nullptr;     // where it sits in the drawing order
        std::vector<Item> items;   // in reading order
    };
    struct Memory {
        Handle<FocusScope> scope;
        Handle<Selectable> last;
    };

    // Enter, Tab, Escape and the south and east buttons while a scope is up: taken as they come,
    // so that neither polling nor the action sets see them.
    bool TakePress(bool keyboard, std::string_view control);
    bool CanCancel() const;
    void Refresh();
    bool FindActive(Candidate& out);
    bool Usable(const Selectable& s, bool checkCover, Item& out) const;
    const Item* FindItem(const Selectable* s) const;
    void ScrollListTo(const Selectable& s);
    void SetFocus(Selectable* s);
    void Step(int by);
    void Move(Dir dir);
    void Submit();
    bool Cancel();
    void ShowOutline();
    void HideOutline();
    Dir HeldDirection() const;
    Dir PressedDirection() const;
    void Consume(bool keyboard, const char* control);
    void Remember();
    Selectable* Remembered(const FocusScope* scope) const;
    void Forget(const FocusScope* scope);

    World& world_;
    std::vector<Handle<FocusScope>> scopes_;
    std::vector<Memory> memory_;
    Candidate current_;
    // Reused frame after frame, so that an open window costs no allocations.
    Candidate next_, building_;
    std::vector<Handle<FocusScope>> scopeScratch_;
    std::vector<Selectable*> selectableScratch_;
    mutable std::vector<RaycastResult> coverHits_;
    mutable std::optional<RaycastBatch> covers_;  // open during a search, from its first cover check
    bool hasCurrent_ = false;
    Handle<Selectable> focus_;
    Vec2 focusCentre_{};
    // The scope came up before its first focus could be used; it takes the focus when it can,
    // unless the player moved it first.
    bool awaitFirst_ = false;
    Dir repeatDir_ = Dir::None;
    float repeatLeft_ = 0.f;
    std::vector<std::string> consumed_;
    std::vector<std::string> taken_;  // presses taken since the last frame began
    InputService* input_ = nullptr;
    ObjectHandle outline_;
};

}  // namespace Duskreach::Engine
