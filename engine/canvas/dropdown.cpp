/*
 * Keeps a list of option texts with one chosen index, and shows that list as temporary objects
 * under the canvas while it is open. SetValue goes through Set, which clamps, rewrites the caption
 * and then tells listeners. Show builds a full-size blocker and, over it, a scrolling column of
 * buttons whose listeners call back into SetValue and Hide. Hide destroys both and drops the
 * handles; the list handle alone decides whether the drop-down counts as open.
 */
#include "engine/canvas/dropdown.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>

namespace Duskreach::Engine {

Dropdown::Dropdown(const DropdownDef& def) : def_(def) { def_.value = Clamp(def_.value); }

int Dropdown::Clamp(int v) const {
    // std::clamp needs an upper bound no lower than the lower one, and with no options that bound
    // would be -1.
    if (def_.options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(def_.options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
    // Clamped before the comparison: with three options and 2 chosen, setting 9 becomes 2, counts
    // as no change and runs no event.
    v = Clamp(v);
    if (v == def_.value) return;
    def_.value = v;
    RefreshShownValue();
    // Listeners run last, so they find the new value and caption in place.
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::ClearOptions() {
    def_.options.clear();
    // Written directly rather than through Set, so listeners are not told of the reset.
    def_.value = 0;
    RefreshShownValue();
}

// Appending keeps the chosen index on the same option; after a clear, the first text added becomes
// the chosen one.
void Dropdown::AddOptions(const std::vector<std::string>& options) {
    def_.options.insert(def_.options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* caption) {
    caption_ = caption;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = caption_.get())
        t->SetText(def_.options.empty() ? std::string() : def_.options[static_cast<std::size_t>(def_.value)]);
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

std::vector<Object*> Dropdown::listItems() const {
    std::vector<Object*> out;
    // Rows on their way out are skipped, so an index into the result matches an option's index.
    if (Object* c = content_.get())
        for (Object* child : c->children())
            if (!child->destroying()) out.push_back(child);
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || def_.options.empty()) return;
    Canvas* canvas = object().GetComponent<RectTransform>() ? object().GetComponent<RectTransform>()->canvas() : nullptr;
    RectFrame self, root;
    if (!canvas || !ResolveFrame(object(), self)) return;
    root = canvas->RootFrame();
    World& world = object().world();
    Object& rootObject = canvas->object();

    // Everything outside the list closes it.
    Object& blocker = world.CreateObject("Blocker", &rootObject);
    blocker.AddComponent<RectTransform>(RectTransform::Stretch());
    // Created before the list, the blocker is the earlier sibling and lies under it, so the rows
    // still get their own clicks.
    blocker.AddComponent<Image>(ImageDef{.color = Color::Clear()});
    // The listeners sit on other objects, so they hold a handle that can turn null instead of a
    // bare this.
    Handle<Dropdown> self_(this);
    blocker.AddComponent<Button>().onClick.AddListener([self_] {
        if (Dropdown* d = self_.get()) d->Hide();
    });
    blocker_ = &blocker;

    // The list hangs under the drop-down, in the root canvas's space.
    Vec2 bottomLeft = root.toPixels.Inverse().Apply(self.toPixels.Apply({self.rect.x, self.rect.y}));
    Vec2 bottomRight = root.toPixels.Inverse().Apply(self.toPixels.Apply({self.rect.x + self.rect.width, self.rect.y}));
    // Ten options with a maximum of 6 give 6 rows, 240 units high at 40 each; three options give
    // 3. A maximum below 1 still shows one row.
    int shown = std::min<int>(static_cast<int>(def_.options.size()), std::max(1, def_.maxVisibleItems));
    float height = shown * def_.itemHeight;
    Object& list = world.CreateObject("Dropdown List", &rootObject);
    list.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, bottomLeft, {bottomRight.x - bottomLeft.x, height}, {0.f, 1.f}));
    list.AddComponent<Image>(ImageDef{.color = def_.listColor});
    list.AddComponent<RectMask>();
    ScrollRect& scroll = list.AddComponent<ScrollRect>();
    list_ = &list;

    Object& content = world.CreateObject("Content", &list);
    RectTransform& contentRect = content.AddComponent<RectTransform>(
        RectTransformDef{{0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {}, {bottomRight.x - bottomLeft.x, height}});
    content.AddComponent<LayoutGroup>(LayoutGroupDef{.axis = LayoutAxis::Vertical, .fitContent = true});
    content_ = &content;
    for (std::size_t i = 0; i < def_.options.size(); ++i) {
        Object& item = world.CreateObject("Item " + std::to_string(i) + ": " + def_.options[i], &content);
        item.AddComponent<RectTransform>(RectTransformDef{.sizeDelta = {0.f, def_.itemHeight}});
        item.AddComponent<Image>(
            ImageDef{.color = static_cast<int>(i) == def_.value ? def_.selectedColor : def_.itemColor});
        int index = static_cast<int>(i);
        item.AddComponent<Button>().onClick.AddListener([self_, index] {
            if (Dropdown* d = self_.get()) {
                // Picking the option already chosen runs no event, but the list closes all the
                // same.
                d->SetValue(index);
                d->Hide();
            }
        });
        Object& label = world.CreateObject("Item Label", &item);
        RectTransformDef labelRect = RectTransform::Stretch();
        labelRect.sizeDelta = {-20.f, 0.f};
        label.AddComponent<RectTransform>(labelRect);
        label.AddComponent<Text>(TextDef{.text = def_.options[i], .face = def_.face, .fontSize = def_.fontSize,
                                         .color = def_.textColor, .alignment = TextAnchor::MiddleLeft, .wrap = false});
    }
    scroll.SetContent(&contentRect);
    // The rows are laid out before the scroll position is set, since that position depends on the
    // content's height.
    canvas->UpdateLayout();
    // Open at the chosen option.
    if (def_.options.size() > static_cast<std::size_t>(shown))
        scroll.SetVerticalNormalizedPosition(1.f - static_cast<float>(def_.value) / static_cast<float>(def_.options.size() - shown));
}

// Does nothing when the list is closed, so disabling and then destroying the drop-down may both
// call it. Resetting the handles makes IsExpanded false at once.
void Dropdown::Hide() {
    if (Object* l = list_.get()) l->world().Destroy(*l);
    if (Object* b = blocker_.get()) b->world().Destroy(*b);
    list_.Reset();
    blocker_.Reset();
    content_.Reset();
}

}  // namespace Duskreach::Engine
