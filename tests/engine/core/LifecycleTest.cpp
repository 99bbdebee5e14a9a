/*
 * Checks the order in which behaviours receive their callbacks and how objects come, go and are
 * found. Recorders write labelled entries into the fixture's journal, and a test compares that
 * journal after each action or frame step, clearing it in between so that one phase is seen at a
 * time. Creation, activation and lookup show at once, while destruction and asynchronous scene
 * loads need a frame step to complete.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

namespace {

class LifecycleTest : public testing_support::TestWorld {
protected:
    // Label and Journal are set after AddComponent returns, and a recorder without a journal notes
    // nothing. Callbacks that run during the adding are therefore seen only when waking is held
    // back, by BuildDeferred or by an inactive parent.
    Recorder& Add(GameObject& go, const std::string& label) {
        auto& r = go.AddComponent<Recorder>();
        r.Journal = &journal;
        r.Label = label;
        return r;
    }
    Journal journal;
};

TEST_F(LifecycleTest, FrameOrderFromAddingToDestroying) {
    StartEmptyScene();
    auto& go = Engine().CreateObject("a");
    Recorder* added = nullptr;
    // Holds Awake and OnEnable back until the lambda has ended, when the recorder already has its
    // journal and label.
    Engine().BuildDeferred([&] { added = &Add(go, "a"); });
    Recorder& r = *added;
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    journal.clear();
    Destroy(go);
    // The mark is set at once, but the object stays usable until the end of the next frame. That
    // is why a Ref can still be taken here and only turns dead after the step.
    EXPECT_TRUE(r.IsDestroyed());
    Ref<Recorder> ref(r);
    StepFrames(1);
    EXPECT_EQ(journal,
              (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}))
        << "a destroyed object still runs the rest of its frame";
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(LifecycleTest, SceneContentWakesAfterItsValuesAreSet) {
    Journal seen;
    struct Reads : Behaviour {
        int Value = 0;
        Journal* Seen = nullptr;
        // Seen is dereferenced without a check, so waking before the builder has set the fields
        // would crash rather than just record a wrong value.
        void Awake() override { Seen->push_back("awake sees " + std::to_string(Value)); }
    };
    int index = Engine().Scenes().Add("Built", [&](Scene& scene) {
        auto& reads = scene.CreateObject("x").AddComponent<Reads>();
        reads.Seen = &seen;
        reads.Value = 42;
    });
    Engine().Start(index);
    EXPECT_EQ(seen, (Journal{"awake sees 42"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivatedAndDisabledBehavioursSkipUpdates) {
    StartEmptyScene();
    auto& parent = Engine().CreateObject("parent");
    // The child is active itself but sits below an inactive parent, which is enough to delay its
    // Awake until the parent is switched on.
    parent.SetActive(false);
    auto& child = parent.AddChild("child");
    auto& r = Add(child, "c");
    EXPECT_TRUE(journal.empty());
    StepFrames(1);
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    journal.clear();
    // Disabled before its first frame, so Start is still owed. Enabling it later brings OnEnable
    // and then that Start, but no second Awake.
    r.SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"c.OnDisable"})) << "no Start or Update while disabled";
    journal.clear();
    r.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(journal,
              (Journal{"c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

class DestroysOthers : public Behaviour {
public:
    // Refs rather than pointers: Update goes over the whole list again every frame, and the
    // entries of objects already gone must test false.
    std::vector<Ref<GameObject>> Victims;
    void Update() override {
        for (auto& v : Victims)
            if (v) Destroy(*v);
        Engine::Current().CreateObject("spawned").AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, DestroyAndCreateDuringIterationTakeEffectSafely) {
    StartEmptyScene();
    auto& killer = Engine().CreateObject("killer").AddComponent<DestroysOthers>();
    std::vector<Recorder*> victims;
    for (int i = 0; i < 5; ++i) {
        auto& go = Engine().CreateObject("v" + std::to_string(i));
        victims.push_back(&Add(go, "v" + std::to_string(i)));
        killer.Victims.emplace_back(go);
    }
    killer.Victims.push_back(killer.Victims[0]);  // destroying twice is harmless
    StepFrames(1);
    for (auto& v : killer.Victims) EXPECT_FALSE(v.IsAlive());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v4.OnDestroy"), 1);
    StepFrames(2);
    // One object is spawned in each of the three frames stepped, and the five victims are gone,
    // which leaves 3 recorders. The spawned ones have no journal and stay silent.
    EXPECT_EQ(Engine().FindObjectsOfType<Recorder>().size(), 3u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    StartEmptyScene();
    auto& go = Engine().CreateObject("a");
    auto& r = Add(go, "a");
    Destroy(r);
    StepFrames(1);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(Engine().Find("a"), nullptr);
}

TEST_F(LifecycleTest, ScenesReplaceTheirObjectsButSurvivorsStay) {
    Journal loaded;
    Engine().Scenes().Add("One", [](Scene& s) { s.CreateObject("one"); });
    Engine().Scenes().Add("Two", [](Scene& s) { s.CreateObject("two"); });
    Engine().SceneLoaded().Subscribe([&](Scene& s) { loaded.push_back(s.Name()); });
    Engine().Start(0);
    // AddChild returns the child, so keeper is the nested object and not the root named "keeper".
    // It is the child that is asked to survive and is looked up after the load.
    auto& keeper = Engine().CreateObject("keeper").AddChild("child");
    Add(keeper, "k");
    DontDestroyOnLoad(keeper);
    // Only requests the load: the old scene's objects stay until the next frame performs the
    // exchange.
    auto op = SceneManager::LoadSceneAsync("Two");
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(Engine().Find("one"), nullptr);
    StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Engine().Find("one"), nullptr);
    EXPECT_NE(Engine().Find("two"), nullptr);
    EXPECT_NE(Engine().Find("child"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Two");
    EXPECT_EQ(loaded, (Journal{"One", "Two"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.OnDestroy"), 0);

    // An unknown name is reported in the log and does not throw.
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(Log.Contains("'Nowhere' is not in the build list"));
}

TEST_F(LifecycleTest, FindsByTypeNameAndTagInTreeOrder) {
    StartEmptyScene();
    auto& a = Engine().CreateObject("a");
    Add(a, "a");
    auto& b = a.AddChild("b");
    Add(b, "b");
    b.Tag = "Player";
    auto& c = Engine().CreateObject("c");
    Add(c, "c");
    // Switched off after its recorder was added. The default search leaves it out, and passing
    // true includes it.
    c.SetActive(false);
    auto labels = [](const std::vector<Recorder*>& rs) {
        Journal out;
        for (auto* r : rs) out.push_back(r->Label);
        return out;
    };
    EXPECT_EQ(labels(FindObjectsOfType<Recorder>()), (Journal{"a", "b"}));
    EXPECT_EQ(labels(FindObjectsOfType<Recorder>(true)), (Journal{"a", "b", "c"}));
    EXPECT_EQ(labels(a.GetComponentsInChildren<Recorder>()), (Journal{"a", "b"}));
    EXPECT_EQ(Engine().FindWithTag("Player"), &b);
    EXPECT_EQ(FindObject("c"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(a.GetTransform().Find("b"), &b.GetTransform());
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    StartEmptyScene();
    auto& parent = Engine().CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = Engine().CreateObject("child");
    child.GetTransform().SetLocalPosition({1, 2, 3});
    // The world pose is kept by default, so the local values must change: under a parent of scale
    // 2 the child's local scale becomes 0.5, which makes its world scale 1 again.
    child.GetTransform().SetParent(&parent.GetTransform());
    glm::vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(child.GetTransform().LossyScale().x, 1, 1e-5);
    EXPECT_EQ(child.Parent(), &parent);

    // Passing false keeps the local values instead of the world pose; with no parent the two
    // positions are then the same.
    child.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_NEAR(child.GetTransform().Position().x, child.GetTransform().LocalPosition().x, 1e-6);

    parent.SetActive(false);
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

}  // namespace
