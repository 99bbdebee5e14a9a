/*
 * Static shortcuts that look up the live controller afresh on each call and check it for null.
 */
#include "game/common/GameFlow.h"

namespace game {

bool GameFlow::IsIn(GameStateEnum state) {
    GameFlow* flow = Live();
    // An empty CurrentState equals no state, so this is false before the first one is set.
    return flow && flow->CurrentState() == state;
}

bool GameFlow::IsSettledIn(GameStateEnum state) {
    GameFlow* flow = Live();
    return flow && !flow->IsInTransition() && flow->CurrentState() == state;
}

bool GameFlow::InTransition() {
    GameFlow* flow = Live();
    return flow && flow->IsInTransition();
}

bool GameFlow::IsLeaving(GameStateEnum state) {
    GameFlow* flow = Live();
    // Once the exit has ended this is false, even while the transition still runs.
    return flow && flow->IsExitingState() && flow->CurrentState() == state;
}

void GameFlow::Request(GameStateEnum state) {
    if (GameFlow* flow = Live()) flow->ChangeState(state);
}

}  // namespace game
