#pragma once
// The glyph master's screen: the class's glyph level, its progress to the next and the points,
// and the way to its tree.
#include "ui/show_hide_ui.h"

namespace Duskreach::Engine {
class Button;
class Image;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::Glyphs {

class GlyphMasterUI : public UI::ShowHideUI {
public:
    Engine::Handle<Engine::Text> summary;
    Engine::Handle<Engine::Image> glyphExpBar;
    Engine::Handle<Engine::Button> treeButton;

    void Show() override;
    // Closes this screen and opens the tree.
    void OpenTree();
};

GlyphMasterUI& BuildGlyphMasterScreen(Engine::Object& root);

}  // namespace Duskreach::Glyphs
