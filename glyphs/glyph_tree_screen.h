#pragma once
// The glyph tree screen of the town: the current class's paths, their layers bottom first and
// each layer's nodes as buttons. Choosing a node shows its details; the details assign a point
// or refund its path; a button refunds every path. It holds no glyph state: it reads and
// changes the glyph manager's and redraws after each change. The tree pans and zooms (drag,
// wheel, pinch, the right stick and triggers, - and =); a press on empty space or a drag closes
// the details, and a node is not chosen while the tree is being dragged.
#include "engine/core/handle.h"
#include "foundation/shared/character_class.h"
#include "ui/show_hide_ui.h"

#include <vector>

namespace Duskreach::Engine {
class Button;
class Image;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Foundation {
class PanZoomView;
}

namespace Duskreach::Glyphs {

class GlyphNodeSO;
class GlyphPathSO;

class GlyphsTreeUI : public UI::ShowHideUI {
public:
    struct NodeButton {
        Engine::Handle<Engine::Button> button;
        GlyphPathSO* path = nullptr;
        GlyphNodeSO* node = nullptr;
        int layer = 0;
    };

    Engine::Handle<Engine::Text> availablePointsText, glyphLevel;
    // The class's progress within its glyph level.
    Engine::Handle<Engine::Image> glyphExpBar;
    Engine::Handle<Foundation::PanZoomView> view;
    Engine::Handle<Engine::Text> glyphName, requiredToUnlock;
    Engine::Handle<Engine::Button> assignButton, refundPathButton, refundAllButton;
    Engine::ObjectHandle treeRoot, details;

    void Show() override;
    void SelectNode(std::size_t index);
    void AssignPoint();
    void RefundAllPointsInPath();
    void RefundAllPoints();
    // The node level text: empty at level 0, else "level / maximum".
    static std::string LevelText(const GlyphNodeSO& node);
    bool CanAssignSelected() const;
    const std::vector<NodeButton>& nodes() const { return nodes_; }

protected:
    void OnEnable() override;

private:
    void DrawTree();
    void Refresh();
    void Deselect();
    std::vector<NodeButton> nodes_;
    Meta::CharacterClass _currentClass = Meta::CharacterClass::None;
    int selected_ = -1;
    bool dragging_ = false;
};

// The screen under root (group Glyph).
GlyphsTreeUI& BuildGlyphTreeScreen(Engine::Object& root);

}  // namespace Duskreach::Glyphs
