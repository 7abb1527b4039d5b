#pragma once
// The town's statistics screen built in code: a class choice (the list, or "<" and ">" for the
// keys and the gamepad) over two columns of a class's lifetime statistics. Escape closes it.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach {

// The screen under parent, closed; returns the object carrying its IHUDisplayable.
Engine::Object& BuildStatisticsScreen(Engine::Object& parent);

}  // namespace Duskreach
