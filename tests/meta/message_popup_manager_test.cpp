/*
 * Drives the popup only through the static request event, its close button and the world's clock.
 * One test walks the same popup through hidden, shown, closed and shown again, so each step starts
 * from the state the step before it left.
 */
#include "meta/message_popup_manager.h"

#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;

TEST(MessagePopupManagerTest, ShowsOnlyPopupMessagesAndFadesOutWhenClosed) {
    Engine::World world;
    MessagePopupManager& popup = MessagePopupManager::Instance();
    world.Step(0.02f);
    EXPECT_FALSE(popup.isShowing()) << "hidden until a message comes";

    GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, "for the HUD's windows");
    EXPECT_FALSE(popup.isShowing());
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::PopupMessage, "Something went wrong.");
    ASSERT_TRUE(popup.isShowing());
    EXPECT_EQ(popup.messageText->text(), "Something went wrong.");
    // The event makes isShowing() true at once, while the alpha needs time: 20 steps of 0.02 s
    // give the fade 0.4 s to reach 1.
    for (int i = 0; i < 20; ++i) world.Step(0.02f);
    EXPECT_FLOAT_EQ(popup.messageCanvGr->alpha, 1.f);

    popup.closeButton->onClick.Invoke();
    for (int i = 0; i < 20; ++i) world.Step(0.02f);
    EXPECT_FALSE(popup.isShowing());

    // A second instance, as a later scene might make, leaves the first in charge.
    Engine::Object& other = world.CreateObject("Another");
    // The second component must neither replace Instance() nor take the message.
    other.AddComponent<MessagePopupManager>();
    world.Step(0.02f);
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::PopupMessage, "Once.");
    EXPECT_EQ(&MessagePopupManager::Instance(), &popup);
    EXPECT_EQ(popup.messageText->text(), "Once.");
}

}  // namespace
}  // namespace Duskreach::Meta
