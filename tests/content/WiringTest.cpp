#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/GameWorld.h"

namespace {

class WiringTest : public testing_support::GameWorld {};

// Every component of every scene of the build list has the editor-set references it cannot
// work without: content that forgot one is named here (scene, object, component, field)
// instead of a game that silently skips the work.
TEST_F(WiringTest, EveryComponentOfEverySceneHasTheReferencesItNeeds) {
    BuildEveryScene([&](const std::string& scene) {
        std::vector<std::string> missing;
        Engine().ForEachObject(true, [&](engine::GameObject& object) {
            for (const auto& component : object.Components())
                for (const engine::RequiredReference& reference : component->RequiredReferences())
                    if (!reference.IsSet)
                        missing.push_back(scene + ": " + testing_support::ObjectPath(object) +
                                          ": " + engine::TypeName(typeid(*component)) + "." +
                                          reference.Field);
            return true;
        });
        EXPECT_EQ(missing, std::vector<std::string>{});
    });
}

}  // namespace
