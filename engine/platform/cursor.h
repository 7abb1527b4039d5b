#pragma once
// The system mouse cursor over the game window: shown by default; screens with their own
// pointer hide it. The choice holds before the window exists and applies when it opens.
namespace Duskreach::Engine {

class Cursor {
public:
    static void SetVisible(bool visible);
    static bool visible();
};

}  // namespace Duskreach::Engine
