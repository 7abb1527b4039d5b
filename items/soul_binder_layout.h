#pragma once
// The soul binder window built in code: the bag's gear down the left, the chosen piece and
// binder at the top joined by the binding link, the binder grid behind its toggle, the
// extraction view (the piece's affixes to pick from) and the imbue view (the binder's affix
// and the piece's rows). Keyboard and gamepad move between the buttons; Escape closes.
#include <functional>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Items {

class SoulBinderUI;

SoulBinderUI& BuildSoulBinder(Engine::Object& parent, std::function<void()> close);

}  // namespace Duskreach::Items
