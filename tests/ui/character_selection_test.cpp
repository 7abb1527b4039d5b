// The character selection as a player works it: cards drawn from the classes, the details view,
// and the unlock for Rozuvov with its confirmation, against an account and a balance of its own.
#include "ui/character_selection_canvas.h"

#include "combat/entity_stats_progression_so.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/utils.h"
#include "player/character_details_so.h"
#include "support/canvas_fixture.h"
#include "support/screen_reader.h"
#include "ui/character_account.h"
#include "ui/character_details_ui.h"
#include "ui/character_selection_layout.h"
#include "ui/character_selector_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace Duskreach::UI {
namespace {

using Combat::Stats;
using Foundation::GameStaticEvents;
using Meta::RequestType;

// Builds a class with just enough data for a card and the details view. Its only stat is HP, with
// 95 as the first level and 385 as the last, which the details view shows as a range.
std::shared_ptr<const Player::CharacterDetailsSO> Class(const std::string& id, int price, Player::CharacterTraits traits = {},
                                                        std::vector<Combat::ElementType> elements = {}) {
    auto details = std::make_shared<Player::CharacterDetailsSO>();
    details->characterID = id;
    details->rozuvovUnlockCost = price;
    details->characterTraits = traits;
    details->classElements = std::move(elements);
    auto stats = std::make_shared<Combat::EntityStatsProgressionSO>();
    Combat::ProgressionStatSO hp;
    hp.stat = Stats::HP;
    hp.levels = {95.f, 385.f};
    stats->progressionStats = {hp};
    details->statProgression = stats;
    return details;
}

// Replaces the account's functions with lambdas over the fixture's own maps and balance, so a test
// can change a class or the money and see the screen respond. The messages the screen asks for are
// recorded, not displayed.
class CharacterSelectionTest : public Testing::CanvasFixture {
protected:
    CharacterSelectionTest() {
        classes["Warrior"] = Class("Warrior", 0);
        // The traits are offense, defense, sustainability, versatility and mobility in that order,
        // as the bar test reads them back.
        classes["Ranger"] = Class("Ranger", 1500, {5, 0, 3, 1, 2}, {Combat::ElementType::Venti});
        classes["Mage"] = Class("Mage", 2500, {}, {Combat::ElementType::Ignis, Combat::ElementType::Aqua});
        CharacterAccount& account = CharacterAccount::Get();
        account.assetsLoaded = [] { return true; };
        account.isUnlocked = [this](const std::string& id) { return unlocked.count(id) != 0; };
        // An unknown id gives null, which is the case the tests reach with "Nobody".
        account.getClass = [this](const std::string& id) -> std::shared_ptr<const Player::CharacterDetailsSO> {
            auto it = classes.find(id);
            return it == classes.end() ? nullptr : it->second;
        };
        // The id is stored before the event goes out, so a listener that asks isUnlocked during
        // the event already gets true.
        account.unlock = [this](const std::string& id) {
            unlocked.insert(id);
            GameStaticEvents::InvokeCharacterUnlockedEvent(id);
        };
        // This only compares. The balance changes solely in the spending listener below, so a
        // purchase that raised no event would leave it untouched.
        account.canAfford = [this](int amount) { return balance >= amount; };
        listening += GameStaticEvents::OnRozuvovSpent.Subscribe([this](int amount) {
            balance -= amount;
            spent.push_back(amount);
        });
        listening += GameStaticEvents::OnRequestMessage.Subscribe(
            [this](RequestType type, const std::string& text) { requests.emplace_back(type, text); });
        // The screen is built after the account is filled in, because the cards take their class
        // data and locked state from it. The ids are given with Warrior first, which is not the
        // order the cards end up in.
        screen = &BuildCharacterSelection(*root, {"Warrior", "Ranger", "Mage"});
        Frames(2);
        screen->Show();
        // Twenty frames of 0.016 s are 0.32 s, time for the screen to come up before a test clicks
        // on it.
        Frames(20);
    }
    // The account outlives the fixture and its lambdas capture this, so they are dropped here to
    // keep them from being called on a destroyed object.
    ~CharacterSelectionTest() override { CharacterAccount::Get() = {}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.016f);
    }
    // Throws for an id without a card, which fails the test at once and spares the callers a null
    // check.
    CharacterSelectorUI& Card(const std::string& id) {
        for (const auto& card : screen->characterSelectors)
            if (card->CharacterId() == id) return *card.get();
        throw std::runtime_error("no card " + id);
    }
    // The cards' class ids in the order they stand.
    std::vector<std::string> CardOrder() {
        std::vector<std::string> order;
        // Reads the siblings under the parent of the Warrior card, so that parent may hold nothing
        // but cards: the component of each child is used without a null check.
        for (Engine::Object* child : Card("Warrior").object().parent()->children())
            order.push_back(child->GetComponent<CharacterSelectorUI>()->CharacterId());
        return order;
    }
    // Both halves are needed: the unlocked button must be visible and the purchase button must
    // not. Visibility is taken through the hierarchy, so a hidden parent counts as hidden.
    bool ShowsUnlocked(CharacterSelectorUI& card) {
        return card.unlockedButton->activeInHierarchy() && !card.unlockWithRozuvovButton->object().activeInHierarchy();
    }
    // The unlock button of a card, then the confirmation's Yes (bound as the town binds it).
    void AskAndConfirm(const std::string& id) {
        Click(Card(id).unlockWithRozuvovButton->object());
        Frames(2);
        // The click only makes the request; this call is the answer to it and acts on the id the
        // screen remembered.
        screen->UnlockCharacterWithRozuvov();
        Frames(2);
    }

    std::map<std::string, std::shared_ptr<const Player::CharacterDetailsSO>> classes;
    std::set<std::string> unlocked{"Warrior"};
    // Enough for the Ranger at 1500 but not for the Mage at 2500, so both outcomes are reachable
    // without changing it.
    int balance = 2000;
    std::vector<int> spent;
    std::vector<std::pair<RequestType, std::string>> requests;
    // Declared after the balance and the lists its callbacks write to, so it is destroyed before
    // them.
    Engine::Connections listening;
    CharacterSelectionCanvas* screen = nullptr;
};

TEST_F(CharacterSelectionTest, CardsShowTheirClassWithTheLockedOnesFirst) {
    // The locked classes keep the order they were given in, and the unlocked Warrior moves behind
    // them.
    EXPECT_EQ(CardOrder(), (std::vector<std::string>{"Ranger", "Mage", "Warrior"}));
    EXPECT_TRUE(ShowsUnlocked(Card("Warrior")));
    EXPECT_FALSE(ShowsUnlocked(Card("Mage")));
    EXPECT_EQ(Card("Mage").rozuvovPrice->text(), "2,500");
    EXPECT_EQ(Card("Mage").characterName->text(), "Mage");
    // Each element icon is lit exactly when the class has that element.
    for (const auto& icon : Card("Mage").classElements)
        EXPECT_EQ(icon.elementIcon->activeSelf(),
                  icon.element == Combat::ElementType::Ignis || icon.element == Combat::ElementType::Aqua);
}

// A rating runs from 0 to 5 and fills rating / 5 of its bar: the Ranger's 3 for sustainability
// gives 0.6 and its 1 for versatility gives 0.2.
TEST_F(CharacterSelectionTest, RatingsFillTheirBarsByFifths) {
    CharacterSelectorUI& ranger = Card("Ranger");
    const std::pair<Engine::Image*, float> bars[] = {{ranger.offenseTraitBar.get(), 1.f},
                                                      {ranger.defenseTraitBar.get(), 0.f},
                                                      {ranger.sustainabilityTraitBar.get(), 0.6f},
                                                      {ranger.versatilityTraitBar.get(), 0.2f},
                                                      {ranger.mobilityTraitBar.get(), 0.4f}};
    for (const auto& [bar, fill] : bars) EXPECT_FLOAT_EQ(bar->fillAmount(), fill);
}

TEST_F(CharacterSelectionTest, AnUnlockAsksWithThePriceThenSpendsExactlyItAndMovesTheCardBehind) {
    Click(Card("Ranger").unlockWithRozuvovButton->object());
    Frames(2);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), std::make_pair(RequestType::UnlockRequestWithRozuvov, std::string("Unlock Ranger?\nCost: 1,500 Rozuvov")));
    EXPECT_EQ(screen->requestedCharacterId(), "Ranger");
    screen->UnlockCharacterWithRozuvov();
    Frames(2);
    EXPECT_EQ(spent, std::vector<int>{1500});
    // 2000 - 1500 leaves 500, so the price was taken once.
    EXPECT_EQ(balance, 500);
    EXPECT_EQ(requests.back(), std::make_pair(RequestType::GenericMessage, std::string("Ranger\nhas been unlocked!")));
    EXPECT_TRUE(ShowsUnlocked(Card("Ranger")));
    // The newly unlocked card goes behind the Warrior, which was unlocked already, and not just
    // behind the locked ones.
    EXPECT_EQ(CardOrder(), (std::vector<std::string>{"Mage", "Warrior", "Ranger"}));
}

TEST_F(CharacterSelectionTest, AConfirmationThatCannotOrNeedNotPaySpendsNothing) {
    // Too little Rozuvov: the class stays locked, with the message.
    AskAndConfirm("Mage");
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(unlocked.count("Mage"), 0u);
    EXPECT_EQ(requests.back(), std::make_pair(RequestType::GenericMessage, std::string("Not enough Rozuvov to unlock\nMage")));
    // A second confirmation of a class already unlocked does nothing.
    AskAndConfirm("Ranger");
    // Asserted and not merely expected, since the repeated confirmation below means nothing unless
    // the first one paid.
    ASSERT_EQ(spent, std::vector<int>{1500});
    // The message count is kept because the repeat has to be silent as well as free.
    const std::size_t messages = requests.size();
    screen->UnlockCharacterWithRozuvov();
    EXPECT_EQ(spent, std::vector<int>{1500});
    EXPECT_EQ(requests.size(), messages);
    // A class without data is not unlocked either.
    GameStaticEvents::InvokeCharacterUnlockRequestEvent("Nobody");
    // The request came straight from the event, as no card exists for this id; the lookup then
    // gives null and the confirmation has nothing to unlock.
    screen->UnlockCharacterWithRozuvov();
    EXPECT_EQ(unlocked.count("Nobody"), 0u);
}

TEST_F(CharacterSelectionTest, ANegativePriceNeverPaysThePlayer) {
    // The class is exchanged after its card was built. A price of -500 would pass canAfford, since
    // 2000 >= -500, and spending it would raise the balance to 2500.
    classes["Mage"] = Class("Mage", -500);
    AskAndConfirm("Mage");
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(balance, 2000);
    EXPECT_EQ(unlocked.count("Mage"), 0u);
}

TEST_F(CharacterSelectionTest, TheDetailsViewShowsTheClassAndBackReturnsToTheCards) {
    Click(Card("Mage").object());
    // Two fades, the slide and the text's fade: 1.1 s.
    Frames(90);
    // The 90 frames make 1.44 s, which outlasts the opening animation, so the alphas below are at
    // their final values.
    ASSERT_TRUE(screen->detailsOpen());
    EXPECT_EQ(screen->selectedUI->characterName->text(), "Mage");
    EXPECT_FLOAT_EQ(screen->characterSelected->alpha, 1.f);
    EXPECT_FLOAT_EQ(screen->selectedDetailsCanvas->alpha, 1.f);
    const std::string text = Testing::ScreenText(world);
    // This is the HP range from the class helper, searched for in the whole screen's text and so
    // independent of where it stands.
    EXPECT_NE(text.find("95 - 385"), std::string::npos) << text;
    // The details card unlocks the class it shows, and redraws itself when it is.
    balance = 5000;
    // With 5000 in hand the Mage's 2500 is affordable. The button belongs to the details card, not
    // to the card in the row.
    Click(screen->selectedUI->unlockWithRozuvovButton->object());
    Frames(2);
    screen->UnlockCharacterWithRozuvov();
    Frames(2);
    EXPECT_TRUE(ShowsUnlocked(*screen->selectedUI.get()));
    ASSERT_TRUE(Testing::ClickButton(world, "Back"));
    // The way back is animated too, so 0.64 s pass before the cards are expected again.
    Frames(40);
    EXPECT_FALSE(screen->detailsOpen());
    EXPECT_TRUE(screen->selectorCanvasGroup->object().activeSelf());
}

TEST_F(CharacterSelectionTest, AClassWithoutDataOpensNoDetails) {
    GameStaticEvents::InvokeSeeCharacterDetailsEvent("Nobody", {});
    // Waits 0.48 s, so that a view opening a little late would still be noticed.
    Frames(30);
    EXPECT_FALSE(screen->detailsOpen());
}

// Regeneration is shown per second with a plus sign and no decimals, so 1.4 reads +1/s. Critical
// chance keeps one decimal and a percent sign, and HP is a whole number with a comma at the
// thousands.
TEST(StatRangeTextTest, EachKindOfStatHasItsFormat) {
    struct Case {
        Stats stat;
        float first, last;
        const char* text;
    };
    const Case cases[] = {
        {Stats::HP_REGEN, 2.f, 40.f, "+2/s - +40/s"},
        {Stats::MP_REGEN, 1.4f, 6.f, "+1/s - +6/s"},
        {Stats::CRIT, 5.f, 12.5f, "5.0% - 12.5%"},
        {Stats::HP, 950.f, 12345.f, "950 - 12,345"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatStatRange(c.stat, c.first, c.last), c.text) << Engine::EnumName(c.stat);
}

}  // namespace
}  // namespace Duskreach::UI
