// What a test asks the harness for and the screen does not have fails that test alone.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/play_harness.h"

namespace support {
namespace {

TEST(PlayHarnessLookups, AButtonThatIsNotThereFailsTheTestInsteadOfEndingTheProgram) {
    PlayHarness game;
    game.Open();
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(game.Button("noSuchButton").interactable()), "no node noSuchButton");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(game.Button("Services").interactable()), "no button on Services");
    game.WaitForRung(1);
    EXPECT_TRUE(game.Button("rung1").interactable());
}

}  // namespace
}  // namespace support
