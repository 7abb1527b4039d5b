#pragma once
// The glyph master's screen: the class's glyph level and points, and the way to its tree.
#include "ui/show_hide_ui.h"

namespace Duskreach::Engine {
class Button;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Glyphs {

class GlyphMasterUI : public UI::ShowHideUI {
public:
    Engine::Handle<Engine::Text> summary;
    Engine::Handle<Engine::Button> treeButton;

    void Show() override;
    // Closes this screen and opens the tree.
    void OpenTree();
};

GlyphMasterUI& BuildGlyphMasterScreen(Engine::Object& root);

}  // namespace Duskreach::Glyphs
