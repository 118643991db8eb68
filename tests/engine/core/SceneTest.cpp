/*
 * Drives the engine's scene core from outside and checks object lifetime: hook order, deferred
 * destruction, slot reuse, template copies, reparenting, single managers and scene loads. Smaller
 * tests cover Euler angles, events and seeded random numbers. The scene tests build objects
 * through the fixture's scene, attach a probe component whose hooks write to a shared journal,
 * advance time with engine.Step, then compare the journal or look ids up again. Destruction takes
 * effect only inside a Step, so a test that needs an object gone must step before it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "support/AllocationCounter.hpp"

using namespace engine;

namespace {

// Global because the components are created inside the scene, out of the test's direct reach.
// Entries read "tag.Hook" in call order, and tests compare the whole list, so an extra hook call
// fails as surely as a missing one.
std::vector<std::string> journal;

class Recorder : public ComponentOf<Recorder> {
public:
    // Asks for updates at construction; the Update entries in the journal depend on it.
    explicit Recorder(std::string name = "r") : tag(std::move(name)) { ReceiveUpdates(); }
    std::string tag;
    ObjectId link;  // a reference that template copies must follow

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update(float) override { journal.push_back(tag + ".Update"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    // Rewrites link when it names an object inside the copied subtree; an id from outside the
    // subtree stays as it was.
    void RemapReferences(const ObjectRemap& remap) override { Remap(remap, link); }
};

class Boss : public Manager<Boss> {
public:
    // The manager test counts log lines that end in this name, so the two strings must change
    // together.
    static constexpr std::string_view TYPE_NAME = "Boss";
};

// Each test gets its own Engine, but the journal outlives them, hence the clearing in SetUp. The
// engine member must stay declared above scene, which is bound to it during construction.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Engine engine;
    Scene& scene = engine.GetScene();
};

TEST_F(SceneTest, HooksRunInOrderAcrossFramesAndDestroyIsDeferred) {
    GameObject& o = scene.CreateObject("o");
    o.AddComponent<Recorder>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.Step(0.016f);
    engine.Step(0.016f);
    // Switching off and on takes effect at once, without a Step, and brings neither a second Awake
    // nor a second Start.
    o.SetActive(false);
    o.SetActive(true);
    scene.Destroy(o);
    EXPECT_NE(scene.Find(o.Id()), nullptr) << "destroy waits for the end of the frame";
    // The id is copied out because o dangles after the next Step. That Step still gives the doomed
    // object one last Update before OnDisable and OnDestroy.
    const ObjectId id = o.Id();
    engine.Step(0.016f);
    EXPECT_EQ(scene.Find(id), nullptr);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                                        "a.OnEnable", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectsWakeOnFirstActivationAndChildrenFollowTheParent) {
    GameObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // This logs c.OnDisable. Had the parent's later off and on reached the child, the last entry
    // would be c.OnEnable or a later hook.
    child.SetActive(false);
    parent.SetActive(false);  // the child is already off: nothing more
    parent.SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnDisable");
}

TEST_F(SceneTest, HandlesOfDestroyedObjectsNeverResolveEvenWhenTheSlotIsReused) {
    GameObject& first = scene.CreateObject("first");
    auto& r = first.AddComponent<Recorder>();
    ComponentHandle<Recorder> handle(&r);
    const ObjectId oldId = first.Id();
    scene.Destroy(first);
    engine.Step(0.016f);
    GameObject& second = scene.CreateObject("second");
    // With equal indexes, the index alone cannot tell the two ids apart; the stale id has to fail
    // on the rest of its value.
    EXPECT_EQ(second.Id().index, oldId.index) << "the slot is reused";
    EXPECT_EQ(scene.Find(oldId), nullptr);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(SceneTest, InstantiateCopiesTheSubtreeAndRemapsInnerReferences) {
    GameObject& tmpl = scene.CreateObject("tile");
    GameObject& burst = scene.CreateObject("burst", &tmpl);
    burst.SetLocalPosition({0, 2, 0});
    auto& r = tmpl.AddComponent<Recorder>("t");
    r.link = burst.Id();
    GameObject& outside = scene.CreateObject("outside");
    auto& r2 = burst.AddComponent<Recorder>("b");
    r2.link = outside.Id();

    GameObject& board = scene.CreateObject("board");
    board.SetPosition({10, 0, 0});
    // The copy sits at the board's origin, so the burst's local (0, 2, 0) becomes (10, 2, 0) in
    // the world.
    GameObject& copy = scene.Instantiate(tmpl, &board);
    ASSERT_EQ(copy.Children().size(), 1u);
    GameObject* copiedBurst = copy.Children()[0];
    EXPECT_EQ(copy.GetComponent<Recorder>()->link, copiedBurst->Id()) << "inner references follow the copy";
    EXPECT_EQ(copiedBurst->GetComponent<Recorder>()->link, outside.Id()) << "outer references are kept";
    EXPECT_FLOAT_EQ(copiedBurst->Position().x, 10.0f);
    EXPECT_FLOAT_EQ(copiedBurst->Position().y, 2.0f);
}

// A new copy takes the storage of a destroyed one (objects and components), yet it is a
// fresh object in every way, and the old copy's ids never resolve.
TEST_F(SceneTest, ACopyMadeInADestroyedCopysStorageIsFreshAndAllocatesNoObjects) {
    GameObject& tmpl = scene.CreateObject("tile");
    // An inactive template keeps its own recorders silent, and its copies wake only at their
    // SetActive(true).
    tmpl.SetActive(false);
    GameObject& burst = scene.CreateObject("burst", &tmpl);
    tmpl.AddComponent<Recorder>("t").link = burst.Id();
    burst.AddComponent<Recorder>("b");
    GameObject& old = scene.Instantiate(tmpl, nullptr);
    old.SetActive(true);
    const ObjectId oldId = old.Id(), oldChild = old.Children()[0]->Id();
    // The old copy is moved, its child switched off and a one-second tween left running, so any
    // state that leaked through the reused storage would show in the new copy.
    old.SetLocalPosition({5, 5, 5});
    old.Children()[0]->SetActive(false);
    engine.GetTweens().Move(old, {9, 9, 9}, 1.0f);
    scene.Destroy(old);
    engine.Step(0.016f);
    journal.clear();
    // Reserved before counting starts, since growth of the journal itself would otherwise count as
    // an allocation.
    journal.reserve(16);

    testing_support::AllocationCounter allocations;
    GameObject& copy = scene.Instantiate(tmpl, nullptr);
    copy.SetActive(true);
    // The scene's update list keeps the holes of destroyed components until there are many,
    // so it may grow once; the copy itself allocates nothing.
    EXPECT_LE(allocations.Count(), 1);
    EXPECT_EQ(scene.Find(oldId), nullptr);
    EXPECT_EQ(scene.Find(oldChild), nullptr);
    ASSERT_EQ(copy.Children().size(), 1u);
    GameObject& child = *copy.Children()[0];
    EXPECT_EQ(copy.Name(), "tile");
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(copy.LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(copy.GetComponent<Recorder>()->link, child.Id());
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable", "b.Awake", "b.OnEnable"}));
    engine.Step(0.5f);
    EXPECT_EQ(copy.LocalPosition(), Vec3(0.0f)) << "the old copy's tween does not move the new one";
}

TEST_F(SceneTest, SetParentKeepsWorldPlacementUnlessAskedNotTo) {
    GameObject& pivot = scene.CreateObject("pivot");
    pivot.SetPosition({1, 0.5f, 0});
    pivot.SetEulerAngles({0, 0, -90});
    GameObject& body = scene.CreateObject("body");
    body.SetPosition({0.5f, 1, 0});
    // Keeping the world place gives body the local position (-0.5, -0.5, 0) under the turned
    // pivot. Detaching with false then keeps those local numbers, so world x becomes -0.5.
    body.SetParent(&pivot, true);
    EXPECT_NEAR(body.Position().x, 0.5f, 1e-5);
    EXPECT_NEAR(body.Position().y, 1.0f, 1e-5);
    body.SetParent(nullptr, false);
    EXPECT_NE(body.Position().x, 0.5f);
}

// Angles are degrees about x right, y up, z away from the viewer.
TEST(EulerTest, RotationsTurnUpAsTheBoardExpects) {
    struct Case {
        Vec3 euler;
        Vec3 up;
    } cases[] = {
        {{0, 0, -90}, {1, 0, 0}},   // right
        {{0, 0, 90}, {-1, 0, 0}},   // left
        {{90, 0, 0}, {0, 0, 1}},    // away from the viewer
        {{-90, 0, 0}, {0, 0, -1}},  // towards the viewer
    };
    for (const auto& c : cases) {
        const Vec3 v = QuatFromEuler(c.euler) * Vec3(0, 1, 0);
        EXPECT_NEAR(glm::distance(v, c.up), 0.0f, 1e-5) << c.euler.x << "," << c.euler.z;
        // The way back must return the same degrees, not merely an equivalent rotation.
        const Vec3 back = EulerFromQuat(QuatFromEuler(c.euler));
        EXPECT_NEAR(glm::distance(back, c.euler), 0.0f, 1e-3);
    }
}

TEST_F(SceneTest, ASecondManagerIsRefusedAndTheFirstStays) {
    LogCapture log;
    GameObject& a = scene.CreateObject("a");
    Boss& first = a.AddComponent<Boss>();
    scene.CreateObject("b").AddComponent<Boss>();
    EXPECT_EQ(Boss::Instance(), &first);
    EXPECT_EQ(log.Count("One or more instance of Boss"), 1);
    scene.Destroy(a);
    engine.Step(0.016f);
    // The refused Boss on "b" is still alive here, yet it is not promoted to the empty place.
    EXPECT_EQ(Boss::Instance(), nullptr) << "a destroyed manager is never handed out";
    scene.CreateObject("c").AddComponent<Boss>();
    EXPECT_EQ(log.Count("One or more instance of Boss"), 2) << "the registration lasts";
}

TEST(EventTest, ListenersMayComeAndGoWhileTheEventIsRaised) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference; the real token arrives
    // only with the second Subscribe.
    Event<int>::Token second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Unsubscribe(second);
        e.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    // The first listener removes the second before its turn, so "second 1" never appears. Each
    // raise also adds another late listener, but raise 2 calls only the one added during raise 1.
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));  // a listener added now waits
}

TEST(RandomTest, TheSameSeedReplaysAndRangesStayInside) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int v = a.Range(3, 9);
        EXPECT_EQ(v, b.Range(3, 9));
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 9);
    }
    // The upper bound is exclusive, so 3 to 9 yields 3 to 8; an empty range returns its lower
    // bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace

TEST_F(SceneTest, KeptTreesOutliveASceneLoadWithTheirTweensAndRegistrations) {
    engine.RegisterScene("Next", [](Scene& s) { s.CreateObject("Fresh"); });
    GameObject& overlay = scene.CreateObject("Overlay");
    GameObject& child = scene.CreateObject("Banner", &overlay);
    child.AddComponent<Boss>();
    scene.KeepAcrossLoads(child);  // keeps the whole tree, from its root
    GameObject& board = scene.CreateObject("Board");
    // Ids are taken before the load, because the reference to board dangles after it.
    const ObjectId overlayId = overlay.Id(), boardId = board.Id();
    bool keptDone = false, ownerlessRan = false, boardRan = false;
    engine.GetTweens().Scale(child, Vec3(2.0f), 0.1f).SetOnComplete([&] { keptDone = true; });
    engine.GetTweens().DelayedCall(nullptr, 0.05f, [&] { ownerlessRan = true; });
    engine.GetTweens().DelayedCall(&board, 0.05f, [&] { boardRan = true; });

    ASSERT_TRUE(engine.LoadScene("Next"));
    EXPECT_EQ(scene.Name(), "Next");
    EXPECT_TRUE(scene.IsAlive(overlayId));
    EXPECT_FALSE(scene.IsAlive(boardId));
    EXPECT_NE(scene.FindRoot("Fresh"), nullptr);
    EXPECT_NE(Boss::Instance(), nullptr);
    // Ten steps make 0.2 s, past the 0.1 s tween and both 0.05 s calls, so a callback that has not
    // run by then was dropped, not merely late.
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_TRUE(keptDone);
    EXPECT_FLOAT_EQ(scene.Find(overlayId)->Children()[0]->LocalScale().x, 2.0f);
    EXPECT_FALSE(ownerlessRan);  // it might reach into the old scene
    EXPECT_FALSE(boardRan);

    // A scene loaded from inside a tween callback leaves the tweens in a sound state.
    engine.RegisterScene("Again", [](Scene& s) { s.CreateObject("Fresh"); });
    // The kept overlay owns this call, so it is still there to fire during a Step, and the load
    // then happens while the tweens are being advanced.
    engine.GetTweens().DelayedCall(scene.Find(overlayId), 0.0f, [&] { engine.LoadScene("Again"); });
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    EXPECT_EQ(scene.Name(), "Again");
    EXPECT_TRUE(scene.IsAlive(overlayId));
}
