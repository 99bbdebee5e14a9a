#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/PlayerTexts.h"
#include "support/GameWorld.h"
#include "support/PlayerTextChecks.h"

namespace {

class PlayerTextsTest : public testing_support::GameWorld {};

// Every screen of every scene of the build list, shown or hidden, holds only texts of the
// table (or the characters' names): a label written out in content or code fails here.
TEST_F(PlayerTextsTest, EveryScreenOfEverySceneHoldsOnlyTextsOfTheTable) {
    BuildEveryScene([&](const std::string& scene) {
        EXPECT_EQ(testing_support::TextsOutsideTheTable(Engine(), false),
                  std::vector<std::string>{})
            << scene;
    });
}

TEST(PlayerTexts, APlaceholderStandsForAnyTextThatIsNotEmpty) {
    EXPECT_EQ(game::FormatText(game::PlayerTexts::ROUTE_DISTANCE, "12,35"), "12,35 Km");
    EXPECT_EQ(game::FormatText("{0} e {0}", "{0}"), "{0} e {0}");
    struct Case {
        const char* Shown;
        bool InTable;
    };
    for (const Case& c :
         {Case{"12,35 Km", true}, Case{" Km", false}, Case{"Voltar", true}, Case{"Voltar ", false},
          Case{"Parabéns! Você capturou a Rainha Cinza.", true},
          Case{"Parabéns! Você capturou o .", false}}) {
        SCOPED_TRACE(c.Shown);
        EXPECT_EQ(game::IsPlayerText(c.Shown), c.InTable);
    }
}

}  // namespace
