#pragma once
// The run controller's states. The numbers take part in range and set tests and must stay.
namespace Duskreach::Foundation {

enum class GameState : int {
    GameStarted = 0,
    PlayingLevel = 1,
    EngagingEnemies = 2,
    BossStage = 3,
    EngagingBoss = 4,
    LevelCompleted = 5,
    GameWon = 6,
    GameLost = 7,
    GamePaused = 8,
    DungeonOverviewMap = 9,  // never entered; kept for the numbering
    RestartGame = 10,
    EndGameStats = 11,
    QuitGame = 12,
    RewardRetrace = 13,
    ZenithStage = 14,  // never entered; kept for the numbering
};

}  // namespace Duskreach::Foundation
