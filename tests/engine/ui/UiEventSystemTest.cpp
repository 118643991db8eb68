#include "UiFixture.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiEventSystem.hpp"

namespace engine::testing {
namespace {

class UiEventSystemTest : public UiTest {
protected:
    void Frame() { engine.Step(1.0f / 60.0f); }
    // A whole tap: down and up at one point.
    void Tap(Vec2 p, int finger = 0) {
        events.PointerDown(finger, p);
        events.PointerUp(finger, p);
    }
    UiEventSystem events{scene};
};

TEST_F(UiEventSystemTest, TheTopmostRaycastTargetTakesTheTap) {
    // Screen pixels are half the reference units here.
    Image& back = Picture("back", nullptr, {0, 0}, Vec3(0), {400, 400});
    Image& front = Picture("front", nullptr, {0, 0}, Vec3(0), {200, 200});
    Image& icon = Picture("icon", &front.Owner(), {0, 0}, Vec3(0), {100, 100});
    Picture("decor", nullptr, {0, 0}, Vec3(0), {50, 50}, /*raycast=*/false);
    GameObject& popupsObject = scene.CreateObject("Popups");
    popupsObject.AddComponent<UiCanvas>().sortOrder = UiLayer::POPUPS;
    popupsObject.GetComponent<UiCanvas>()->SetScreenSize({540, 960});
    Image& popup = Picture("popup", &popupsObject, {1, 1}, Vec3(0), {100, 100});

    auto hit = [&](Vec2 p) -> GameObject* {
        RectTransform* rt = events.HitTest(p);
        return rt ? &rt->Owner() : nullptr;
    };
    EXPECT_EQ(hit({10, 10}), &icon.Owner());   // a child over its parent; decor takes none
    EXPECT_EQ(hit({70, 70}), &front.Owner());  // the later sibling over the earlier
    EXPECT_EQ(hit({150, 150}), &back.Owner());
    EXPECT_EQ(hit({300, 300}), nullptr);
    EXPECT_EQ(hit({530, 950}), &popup.Owner());  // the higher canvas
    EXPECT_TRUE(events.IsPointerOverUi({150, 150}));

    icon.Owner().SetActive(false);
    EXPECT_EQ(hit({10, 10}), &front.Owner());
    auto& group = front.Owner().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;  // a hiding screen lets taps through
    EXPECT_EQ(hit({10, 10}), &back.Owner());
    group.blocksRaycasts = true;
    icon.Owner().SetActive(true);
    // Moved since the last frame: the hit test sees it at once.
    front.Owner().GetComponent<RectTransform>()->anchoredPosition = {600, 0, 0};
    EXPECT_EQ(hit({10, 10}), &back.Owner());
    EXPECT_EQ(hit({310, 10}), &icon.Owner());
}

TEST_F(UiEventSystemTest, APressClicksOnlyWhenReleasedOverTheSameButton) {
    int clicks = 0, otherClicks = 0;
    Button& button = Tappable("button", nullptr, {0, 0}, Vec3(0), {200, 200}, clicks);
    Tappable("other", nullptr, {0, 0}, {400, 0, 0}, {200, 200}, otherClicks);
    Picture("icon", &button.Owner(), {0, 0}, Vec3(0), {50, 50});  // a tap on the icon reaches the button

    EXPECT_TRUE(events.PointerDown(0, {10, 10}));
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(clicks, 0);
    events.PointerUp(0, {20, 20});
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(clicks, 1);

    Frame();
    events.PointerDown(0, {10, 10});
    events.PointerUp(0, {210, 10});  // released over the other button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    events.PointerDown(0, {10, 10});
    events.PointerCancel(0);
    events.PointerUp(0, {10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Pressed());
    EXPECT_FALSE(events.PointerDown(0, {500, 900}));  // nothing there
}

TEST_F(UiEventSystemTest, DisabledButtonsAndGroupsTakeTheTapWithoutClicking) {
    int clicks = 0;
    Button& button = Tappable("button", nullptr, {0, 0}, Vec3(0), {200, 200}, clicks);
    button.interactable = false;
    EXPECT_TRUE(events.PointerDown(0, {10, 10}));  // still over the interface
    EXPECT_FALSE(button.Pressed());
    events.PointerUp(0, {10, 10});
    EXPECT_EQ(clicks, 0);

    button.interactable = true;
    auto& group = button.Owner().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({10, 10});
    EXPECT_EQ(clicks, 0);
    // Made not interactable while held down: the release does not click.
    group.interactable = true;
    events.PointerDown(0, {10, 10});
    button.interactable = false;
    events.PointerUp(0, {10, 10});
    EXPECT_EQ(clicks, 0);
    // Deactivated while held down.
    button.interactable = true;
    events.PointerDown(0, {10, 10});
    button.Owner().SetActive(false);
    events.PointerUp(0, {10, 10});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventSystemTest, TwoFingersNeverClickTwoButtonsInOneFrame) {
    int a = 0, b = 0;
    Button& first = Tappable("a", nullptr, {0, 0}, Vec3(0), {200, 200}, a);
    Tappable("b", nullptr, {0, 0}, {400, 0, 0}, {200, 200}, b);
    events.PointerDown(0, {10, 10});
    events.PointerDown(1, {210, 10});
    events.PointerUp(0, {10, 10});
    events.PointerUp(1, {210, 10});
    EXPECT_EQ(a + b, 1);
    Frame();
    Tap({210, 10}, 1);
    EXPECT_EQ(b, 1);

    // A button held by one finger ignores a second one.
    Frame();
    events.PointerDown(0, {10, 10});
    events.PointerDown(1, {20, 20});
    events.PointerUp(1, {20, 20});
    EXPECT_TRUE(first.Pressed());
    events.PointerUp(0, {10, 10});
    EXPECT_EQ(a, 2);

    // A double tap within one frame clicks once, also when the click hides its button.
    first.AddListener("hide", [&] { first.Owner().SetActive(false); });
    Frame();
    Tap({10, 10});
    Tap({10, 10});
    EXPECT_EQ(a, 3);
}

TEST_F(UiEventSystemTest, ADragInAScrollViewNeverTapsTheCellUnderIt) {
    RectTransform& view = Element("view", nullptr, {0, 0}, Vec3(0), {400, 400});
    view.Owner().AddComponent<RectMask>();
    auto& scroll = view.Owner().AddComponent<ScrollRect>();
    RectTransform& content = Element("content", &view.Owner(), {0, 0}, Vec3(0), {400, 1200});
    scroll.content = content.OwnerId();
    int clicks = 0, hiddenClicks = 0;
    Tappable("cell", &content.Owner(), {0, 0}, Vec3(0), {200, 200}, clicks);
    Tappable("below", &content.Owner(), {0, 0}, {0, 600, 0}, {200, 200}, hiddenClicks);

    // A short wobble is still a tap.
    events.PointerDown(0, {50, 50});
    events.PointerMove(0, {55, 58});
    events.PointerUp(0, {55, 58});
    EXPECT_EQ(clicks, 1);

    // Past the threshold it is a drag: the content follows, no click.
    Frame();
    events.PointerDown(0, {50, 150});
    events.PointerMove(0, {50, 120});
    events.PointerMove(0, {50, 50});
    EXPECT_TRUE(scroll.Dragging());
    EXPECT_NEAR(content.anchoredPosition.y, -200.0f, 1e-3f);  // 100 px are 200 units
    events.PointerUp(0, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll.Dragging());

    // A cell scrolled out of the view takes no taps where it would be.
    content.anchoredPosition = Vec3(0);
    Frame();
    Tap({50, 350});
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(events.HitTest({50, 350}), nullptr);
}

TEST_F(UiEventSystemTest, WidgetsListWhatTakesTapsOrShowsTextTopmostLast) {
    RectTransform& screen = Element("MainScreen", nullptr, {0, 0}, Vec3(0), {1080, 1920});
    int clicks = 0;
    Button& shop = Tappable("shopButton", &screen.Owner(), {0, 0}, {100, 200, 0}, {200, 100}, clicks);
    shop.Owner().GetComponent<Image>()->sprite = "icon";
    RectTransform& label = Element("currentLevel", &screen.Owner(), {0, 0}, Vec3(0), {400, 100});
    label.Owner().AddComponent<Text>("LEVEL 1");
    Picture("decor", &screen.Owner(), {0, 0}, Vec3(0), {10, 10}, false);  // no taps, no text
    Element("empty", &screen.Owner()).Owner().AddComponent<Text>("");     // nothing to show
    Tappable("hidden", &screen.Owner(), {0, 0}, Vec3(0), {10, 10}, clicks).Owner().SetActive(false);
    Button& locked = Tappable("locked", &screen.Owner(), {0, 0}, Vec3(0), {10, 10}, clicks);
    locked.interactable = false;

    const auto widgets = events.Widgets();
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_EQ(widgets[0].path, "MainScreen/shopButton");
    ExpectRect(widgets[0].rect, 50, 100, 100, 50);
    EXPECT_EQ(widgets[0].sprite, "icon");
    EXPECT_TRUE(widgets[0].interactable);
    EXPECT_EQ(widgets[1].path, "MainScreen/currentLevel");
    EXPECT_EQ(widgets[1].text, "LEVEL 1");
    EXPECT_FALSE(widgets[1].interactable);
    EXPECT_EQ(widgets[2].path, "MainScreen/locked");
    EXPECT_FALSE(widgets[2].interactable);

    // A screen fading out (no taps) lists its buttons as not interactable.
    screen.Owner().AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_FALSE(events.Widgets()[0].interactable);
}

}  // namespace
}  // namespace engine::testing
