/*
 * Holds one row of data and callbacks per town screen and hands the table out through
 * TownScreens(). A row's build callback creates the screen under the given root; its connect
 * callback runs later and attaches the screen's operations to the buttons of the request windows.
 * Connect needs the switcher to hold those windows already, because FindRequestWindow searches
 * hud.requestMessages, and a missing window or button is passed over without a message. The
 * listeners outlive connect, so they keep handles or ask for an instance, and test the result at
 * each press.
 */
#include "assembly/town_screens.h"

#include "crafting/craft_details.h"
#include "crafting/crafter_ledger_ui.h"
#include "crafting/crafter_screen_layout.h"
#include "assembly/craft_trees_screen.h"
#include "assembly/reward_wheel_screen.h"
#include "assembly/statistics_screen_layout.h"
#include "engine/canvas/button.h"
#include "assembly/player_account_manager.h"
#include "ui/character_selection_canvas.h"
#include "ui/character_selection_layout.h"
#include "engine/core/world.h"
#include "shop/shop_manager_ui.h"
#include "shop/shop_offerings.h"
#include "shop/shop_screen_layout.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/widget_builders.h"
#include "foundation/shared/game_static_events.h"
#include "items/bench_widgets.h"
#include "items/gear_refiner_ui.h"
#include "items/refiner_layout.h"
#include "items/soul_binder_layout.h"
#include "items/soul_binder_ui.h"
#include "ui/show_hide_ui.h"
#include "ui/hud_display_manager.h"
#include "glyphs/glyph_master_screen.h"
#include "glyphs/glyph_tree_screen.h"
#include "meta/town_scene_manager.h"
#include "ui/floor_teleporter.h"
#include "ui/inventory_commands_ui.h"
#include "ui/inventory_screen_layout.h"
#include "ui/request_message_ui.h"
#include "meta/achievements_screen.h"
#include "meta/quest_panel_screen.h"
#include "ui/show_hide_ui.h"

#include <tuple>

namespace Duskreach {

namespace {

// The confirm button of a request kind carries out press.
void OnConfirm(UI::HUDisplayManager& hud, Meta::RequestType type, std::function<void()> press) {
    // Serves the confirm button only; rows that also offer a free button look up the window
    // themselves.
    if (UI::RequestMessageUI* window = FindRequestWindow(hud, type))
        if (Engine::Button* yes = window->confirmButton.get()) yes->onClick.AddListener(std::move(press));
}

TownScreen InventoryScreen() {
    return {.category = UI::HudCategory::Inventory,
            .labelKey = "Inventory",
            .windows = {{.type = Meta::RequestType::DeleteItemRequest, .confirm = true},
                        {.type = Meta::RequestType::DeleteGearRequest, .confirm = true}},
            .build = [](Engine::Object& root) -> Engine::Object& { return UI::BuildInventoryScreen(root).object(); },
            .connect =
                [](Engine::Object& screen, UI::HUDisplayManager& hud) {
                    Engine::Handle<UI::InventoryCommandsUI> inventory = screen.GetComponent<UI::InventoryCommandsUI>();
                    // Items and gear ask through different windows, but both confirmations end in
                    // the same MoveSelectedToBin(), which isn't told which window asked.
                    for (Meta::RequestType type : {Meta::RequestType::DeleteItemRequest, Meta::RequestType::DeleteGearRequest})
                        OnConfirm(hud, type, [inventory] {
                            if (UI::InventoryCommandsUI* s = inventory.get()) s->MoveSelectedToBin();
                        });
                }};
}

// Every class as a card; a locked one is unlocked for Rozuvov after the confirmation.
TownScreen CharacterSelectionScreen() {
    return {.category = UI::HudCategory::CharacterSelector,
            .labelKey = "Characters",
            .windows = {{.type = Meta::RequestType::UnlockRequestWithRozuvov, .confirm = true}},
            .build = [](Engine::Object& root) -> Engine::Object& {
                // The ids are read when the screen is built, not when the row is made, so the
                // account manager has to be ready by then; it is used here without a null test.
                return UI::BuildCharacterSelection(root, Foundation::PlayerAccountManager::Instance().characterIds).object();
            },
            .connect =
                [](Engine::Object& screen, UI::HUDisplayManager& hud) {
                    Engine::Handle<UI::CharacterSelectionCanvas> selection = screen.GetComponent<UI::CharacterSelectionCanvas>();
                    OnConfirm(hud, Meta::RequestType::UnlockRequestWithRozuvov, [selection] {
                        if (UI::CharacterSelectionCanvas* s = selection.get()) s->UnlockCharacterWithRozuvov();
                    });
                }};
}

// The crafter: its craft window pays Rozuvov or plays a rewarded video instead.
TownScreen CrafterScreen() {
    return {.category = UI::HudCategory::Crafter,
            .labelKey = "Crafter",
            .windows = {{.type = Meta::RequestType::CraftRequest, .confirm = true, .confirmKey = "Craft", .noFeesKey = "CraftNoFee"},
                        {.type = Meta::RequestType::GenericMessage}},
            .build = [](Engine::Object& root) -> Engine::Object& { return Crafting::BuildCrafterScreen(root).object(); },
            .connect =
                [](Engine::Object& screen, UI::HUDisplayManager& hud) {
                    Crafting::CrafterLedgerUI* ledger = screen.GetComponent<Crafting::CrafterLedgerUI>();
                    // The craft operations belong to CraftDetails, which is reached through the
                    // ledger. Without a ledger the handle stays empty: the buttons are still
                    // bound, but a press does nothing.
                    Engine::Handle<Crafting::CraftDetails> details = ledger ? Crafting::FindCraftDetails(*ledger) : nullptr;
                    UI::RequestMessageUI* window = FindRequestWindow(hud, Meta::RequestType::CraftRequest);
                    if (!window) return;
                    if (Engine::Button* yes = window->confirmButton.get())
                        yes->onClick.AddListener([details] {
                            if (Crafting::CraftDetails* d = details.get()) d->CraftItem();
                        });
                    if (Engine::Button* free = window->noFeesButton.get())
                        free->onClick.AddListener([details] {
                            if (Crafting::CraftDetails* d = details.get()) d->CraftItemWithNoFees();
                        });
                }};
}

// A merchant; the first one built makes the town's stock.
TownScreen MerchantScreen(UI::HudCategory merchant) {
    // Any category other than GearShop is treated as the item shop. For example,
    // MerchantScreen(ItemShop) sets gear to false and so uses PurchaseRequest, SaleRequest and the
    // label ItemShop.
    const bool gear = merchant == UI::HudCategory::GearShop;
    const Meta::RequestType buy = gear ? Meta::RequestType::PurchaseGearRequest : Meta::RequestType::PurchaseRequest;
    const Meta::RequestType sell = gear ? Meta::RequestType::SaleGearRequest : Meta::RequestType::SaleRequest;
    return {.category = merchant,
            .labelKey = gear ? "GearShop" : "ItemShop",
            .windows = {{.type = buy, .confirm = true, .confirmKey = "Buy"},
                        {.type = sell, .confirm = true, .confirmKey = "Sell"},
                        {.type = Meta::RequestType::GenericMessage}},
            .build = [merchant](Engine::Object& root) -> Engine::Object& {
                // Both merchants share one ShopOfferings. The first build finds no instance and
                // creates it before its own screen; the second finds it and skips this, so the
                // stock isn't made twice.
                if (!Shop::ShopOfferings::Instance()) root.world().CreateObject("Merchants", &root).AddComponent<Shop::ShopOfferings>();
                return Shop::BuildShopScreen(root, merchant).object();
            },
            .connect =
                [buy, sell](Engine::Object& screen, UI::HUDisplayManager& hud) {
                    // buy and sell are captured by value, since MerchantScreen() has returned by
                    // the time this runs. Each merchant has its own two kinds, so a confirmation
                    // reaches only the shop that asked.
                    Engine::Handle<Shop::ShopManagerUI> shop = screen.GetComponent<Shop::ShopManagerUI>();
                    OnConfirm(hud, buy, [shop] {
                        if (Shop::ShopManagerUI* s = shop.get()) s->ConfirmPurchase();
                    });
                    OnConfirm(hud, sell, [shop] {
                        if (Shop::ShopManagerUI* s = shop.get()) s->ConfirmSale();
                    });
                }};
}

// The achievements and the daily quests.
TownScreen AchievementsScreen() {
    // With no request windows there is nothing to bind, so connect stays an empty std::function.
    // Calling one throws std::bad_function_call, so whoever walks the table must test it first.
    return {.category = UI::HudCategory::Achievements,
            .labelKey = "Achievements",
            .windows = {},
            .build = [](Engine::Object& root) -> Engine::Object& { return Meta::BuildAchievementsScreen(root).object(); },
            .connect = {}};
}
TownScreen QuestsScreen() {
    return {.category = UI::HudCategory::Quests,
            .labelKey = "Quests",
            .windows = {},
            .build = [](Engine::Object& root) -> Engine::Object& { return Meta::BuildQuestPanelScreen(root).object(); },
            .connect = {}};
}

// The ship captain's floors: one button per entrance floor, each asking the town to go in there.
TownScreen FloorTeleportScreen() {
    return {.category = UI::HudCategory::FloorTeleport,
            .labelKey = "FloorTeleport",
            .windows = {{.type = Meta::RequestType::EnterTower, .confirm = true},
                        {.type = Meta::RequestType::TollRequest, .confirm = true},
                        {.type = Meta::RequestType::GenericMessage}},
            .build = [](Engine::Object& root) -> Engine::Object& {
                // The floors come from the town manager's toll table, so an entrance added there
                // gets its button without a change here. The toll itself isn't used by the
                // buttons.
                std::vector<int> floors;
                for (const auto& [floor, toll] : Meta::TownSceneManager::kEntranceToll) floors.push_back(floor);
                // A floor button enters nothing by itself. It passes its floor to the town
                // manager, and the confirm listeners below call EnterDungeon() without one, so the
                // town manager has to keep the choice in between.
                return UI::BuildFloorTeleporter(root, floors, [](int floor) {
                           if (Meta::TownSceneManager* town = Meta::TownSceneManager::Instance()) town->RequestEnterDungeon(floor);
                       }).object();
            },
            .connect =
                [](Engine::Object&, UI::HUDisplayManager& hud) {
                    Engine::Handle<UI::HUDisplayManager> switcher = &hud;
                    for (Meta::RequestType type : {Meta::RequestType::EnterTower, Meta::RequestType::TollRequest})
                        OnConfirm(hud, type, [switcher] {
                            // The messages are closed before the entry starts. The two checks are
                            // independent: the town is still entered if the switcher is gone.
                            if (UI::HUDisplayManager* h = switcher.get()) h->CloseMessages();
                            if (Meta::TownSceneManager* town = Meta::TownSceneManager::Instance()) town->EnterDungeon();
                        });
                    // Only the toll request gets a free way in, through FreeEntrance() in place of
                    // EnterDungeon().
                    if (UI::RequestMessageUI* toll = FindRequestWindow(hud, Meta::RequestType::TollRequest))
                        if (Engine::Button* free = toll->noFeesButton.get())
                            free->onClick.AddListener([] {
                                if (Meta::TownSceneManager* town = Meta::TownSceneManager::Instance()) town->FreeEntrance();
                            });
                }};
}

// A bench window in its own canvas, opened and closed by a show/hide screen of its group.
template <class Window>
Engine::Object& BenchScreen(Engine::Object& root, const char* name, UI::HudCategory category,
                            Window& (*build)(Engine::Object&, std::function<void()>)) {
    Engine::World& world = root.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, name, 40);
    canvas.object().SetParent(&root, false);
    // The show/hide component goes on the canvas object, which is what this function returns,
    // because RefinerScreen() looks for it there.
    auto& screen = canvas.object().AddComponent<UI::ShowHideUI>();
    screen.hudCategory = category;
    // Screen and window refer to each other: the builder wants a close callback before the window
    // exists, and the screen can be given its window only afterwards. The handle lets the callback
    // name the screen now, and toggleWindow is set once build has returned.
    Engine::Handle<UI::ShowHideUI> self(&screen);
    Window& window = build(canvas.object(), [self] {
        if (UI::ShowHideUI* s = self.get()) s->Hide();
    });
    screen.toggleWindow = &window.object();
    return canvas.object();
}

// Each request kind's confirm button runs its operation, and its free button (a video) the other.
template <class Window>
struct BenchRequest {
    Meta::RequestType type;
    void (Window::*confirm)();
    void (Window::*noFees)();
};

template <class Window>
void Confirms(Engine::Object& screen, UI::HUDisplayManager& hud, std::initializer_list<BenchRequest<Window>> requests) {
    Engine::Handle<Window> window;
    // The bench component is looked for on the canvas's direct children, not on the canvas itself
    // or deeper down. If several children had one, the last would win; if none has, presses do
    // nothing.
    for (Engine::Object* child : screen.children())
        if (auto* w = child->GetComponent<Window>()) window = w;
    for (const BenchRequest<Window>& r : requests) {
        UI::RequestMessageUI* request = FindRequestWindow(hud, r.type);
        if (!request) continue;
        // Pairs each button with its operation so that the same code binds both. For
        // RefineGearRequest, the confirm button gets RefineGear and the free button
        // RefineGearWithNoFees. A null button drops just its own pair, and each listener keeps its
        // own copy of op.
        for (auto [button, op] : {std::pair{request->confirmButton.get(), r.confirm}, std::pair{request->noFeesButton.get(), r.noFees}})
            if (button)
                button->onClick.AddListener([window, op] {
                    if (Window* w = window.get()) (w->*op)();
                });
    }
}

TownScreen RefinerScreen() {
    // The blacksmith opens the refiner; the soul binder and the craft trees are buttons of its window.
    return {.category = UI::HudCategory::Blacksmith,
            .labelKey = "Refiner",
            .windows = {{.type = Meta::RequestType::RefineGearRequest, .confirm = true, .noFeesKey = "FreeWithVideo"},
                        {.type = Meta::RequestType::BreakLevelLimit, .confirm = true, .noFeesKey = "FreeWithVideo"}},
            .build = [](Engine::Object& root) -> Engine::Object& {
                Engine::Object& canvas = BenchScreen(root, "RefinerCanvas", UI::HudCategory::Blacksmith, &Items::BuildGearRefiner);
                Engine::Handle<UI::ShowHideUI> refiner = canvas.GetComponent<UI::ShowHideUI>();
                // The soul binder and the craft trees open in the refiner's place.
                Engine::Object* window = refiner ? refiner->toggleWindow.get() : nullptr;
                // Each tuple gives a button's object name, its string key, its horizontal position
                // and the category it opens. The positions 560 and -560 at the same height of -470
                // make the two buttons mirror images.
                for (auto [name, key, at, next] : {std::tuple{"OpenSoulBinder", "SoulBinder", 560.f, UI::HudCategory::SoulBinder},
                                                   std::tuple{"OpenCraftTrees", "CraftingTrees", -560.f, UI::HudCategory::CraftingTrees}})
                    if (window)
                        Items::Bench::AddButton(*window, name, {at, -470.f}, {260.f, 64.f}, Items::Bench::Ui(key), [refiner, next] {
                            // The refiner hides first, then the other screen is asked for by
                            // category through the event. This row therefore needs no pointer to
                            // the soul binder or craft trees screens, whose rows come later in the
                            // table.
                            if (UI::ShowHideUI* r = refiner.get()) r->Hide();
                            Foundation::GameStaticEvents::InvokeShowHUD(next);
                        });
                return canvas;
            },
            .connect =
                [](Engine::Object& screen, UI::HUDisplayManager& hud) {
                    using R = Items::GearRefinerUI;
                    // R has to be spelled out, because the compiler can't deduce the window type
                    // from a nested braced list. The confirm operation comes first and the free
                    // one second; swapping them would still compile.
                    Confirms<R>(screen, hud, {{Meta::RequestType::RefineGearRequest, &R::RefineGear, &R::RefineGearWithNoFees},
                                              {Meta::RequestType::BreakLevelLimit, &R::BreakLimit, &R::BreakLimitWithNoFees}});
                }};
}

TownScreen SoulBinderScreen() {
    return {.category = UI::HudCategory::SoulBinder,
            .labelKey = "SoulBinder",
            .windows = {{.type = Meta::RequestType::ExtractBonus, .confirm = true, .noFeesKey = "FreeWithVideo"},
                        {.type = Meta::RequestType::ImbueBonus, .confirm = true, .noFeesKey = "FreeWithVideo"}},
            .build = [](Engine::Object& root) -> Engine::Object& {
                return BenchScreen(root, "SoulBinderCanvas", UI::HudCategory::SoulBinder, &Items::BuildSoulBinder);
            },
            .connect =
                [](Engine::Object& screen, UI::HUDisplayManager& hud) {
                    using B = Items::SoulBinderUI;
                    // The kind ImbueBonus runs the operations named Soulbind.
                    Confirms<B>(screen, hud, {{Meta::RequestType::ExtractBonus, &B::Extract, &B::ExtractWithNoFees},
                                              {Meta::RequestType::ImbueBonus, &B::Soulbind, &B::SoulbindWithNoFees}});
                }};
}

TownScreen StatisticsScreen() {
    return {.category = UI::HudCategory::Statistics,
            .labelKey = "Statistics",
            .windows = {},
            .build = [](Engine::Object& root) -> Engine::Object& { return BuildStatisticsScreen(root); },
            .connect = {}};
}

TownScreen RewardWheel() {
    return {.category = kRewardWheelCategory,
            .labelKey = "RewardWheel",
            .windows = {},
            .build = [](Engine::Object& root) -> Engine::Object& { return BuildRewardWheelScreen(root); },
            .connect = {}};
}

TownScreen CraftTrees() {
    // The refiner's second button opens this screen through InvokeShowHUD(), so this category has
    // to stay equal to the one in RefinerScreen().
    return {.category = UI::HudCategory::CraftingTrees,
            .labelKey = "CraftingTrees",
            .windows = {},
            .build = [](Engine::Object& root) -> Engine::Object& { return BuildCraftTreesScreen(root); },
            .connect = {}};
}

}  // namespace

const std::vector<TownScreen>& TownScreens() {
    // Made once, on the first call, and kept until the program ends, so references to rows stay
    // valid. Making the table creates no screens; that happens when a caller runs a row's build.
    // Both glyph rows use the label key GlyphTree, so their category tells them apart.
    static const std::vector<TownScreen> screens = {
        InventoryScreen(),
        CharacterSelectionScreen(),
        CrafterScreen(),
        MerchantScreen(UI::HudCategory::ItemShop),
        MerchantScreen(UI::HudCategory::GearShop),
        AchievementsScreen(),
        QuestsScreen(),
        FloorTeleportScreen(),
        // The glyph master, and the tree his screen leads to.
        {.category = UI::HudCategory::GlyphMaster,
         .labelKey = "GlyphTree",
         .windows = {},
         .build = [](Engine::Object& root) -> Engine::Object& { return Glyphs::BuildGlyphMasterScreen(root).object(); },
         .connect = {}},
        {.category = UI::HudCategory::Glyph,
         .labelKey = "GlyphTree",
         .windows = {},
         .build = [](Engine::Object& root) -> Engine::Object& { return Glyphs::BuildGlyphTreeScreen(root).object(); },
         .connect = {}},
        // The blacksmith's refiner and the soul binder.
        RefinerScreen(),
        SoulBinderScreen(),
        StatisticsScreen(),
        RewardWheel(),
        CraftTrees(),
    };
    return screens;
}

UI::RequestMessageUI* FindRequestWindow(UI::HUDisplayManager& hud, Meta::RequestType type) {
    // Empty handles are skipped before requestType is read. The scan stops at the first match, so
    // if two windows had the same kind, only the earlier one would get listeners.
    for (const Engine::Handle<UI::RequestMessageUI>& window : hud.requestMessages)
        if (UI::RequestMessageUI* w = window.get(); w && w->requestType == type) return w;
    return nullptr;
}

}  // namespace Duskreach
