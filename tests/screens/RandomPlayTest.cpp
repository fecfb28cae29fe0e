// The whole game under random input, as its binary starts it, from fresh
// and from rich saves: no error, no stop, no input that hangs, no screen
// stuck, no memory lost; and the play gets to the win screen, the
// out-of-moves offers, the shops and the task screens. The longer soak is
// the randomplay tool; each report here names its seed and how to replay it.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testkit/GamePlayer.h"
#include "texts/LanguageType.h"

TEST(RandomPlay, FreshAndRichSavesReachEveryKindOfScreenWithoutAFault) {
    struct Run {
        std::uint64_t seed;
        bool rich;
    };
    std::map<std::string, int> reached;
    for (const Run run : {Run{11, false}, Run{12, true}, Run{13, false}, Run{22, true}}) {
        RandomPlayOptions options;
        options.seed = run.seed;
        options.richSaves = run.rich;
        options.inputs = 1500;
        const RandomPlayReport report = playRandomly(options);
        std::fputs(report.text().c_str(), stdout);
        EXPECT_TRUE(report.ok()) << report.text();
        for (const auto& [screen, n] : report.reached) reached[screen] += n;
    }
    for (const char* screen : {"FruitGameGotLayer", "FarmGameGiveUpLayer", "FarmBossGiveUpLayer",
                               "FarmInBillingPurchaseLayer (coins)", "FarmInBillingPurchaseLayer (gems)",
                               "PurchasePropsItemLayer", "TaskDailyView", "TaskLoginView"})
        EXPECT_GT(reached[screen], 0) << screen << " was never reached";
}

// A failure is only as good as its replay line: a run from the same seed
// (rich saves, the widest play) draws the same inputs and passes through the
// same states, whatever the background threads and the machine do. The
// second run starts on a heap laid out otherwise, as a loaded machine's
// thread timing leaves it, so nothing may follow the order of addresses.
TEST(RandomPlay, ARunIsTheSameForItsSeed) {
    RandomPlayOptions options;
    options.seed = 21;
    options.richSaves = true;
    options.inputs = 800;
    const RandomPlayReport first = playRandomly(options);
    // Blocks of every small size, every other one let go in order: the
    // next blocks of a size are handed out from those holes, latest first.
    std::vector<std::unique_ptr<char[]>> heldBack;
    for (std::size_t i = 0; i < 20000; ++i) heldBack.push_back(std::make_unique<char[]>(8 + i % 64 * 16));
    for (std::size_t i = 0; i < heldBack.size(); i += 2) heldBack[i].reset();
    const RandomPlayReport again = playRandomly(options);
    ASSERT_TRUE(first.ok()) << first.text();
    EXPECT_EQ(first.reached, again.reached) << first.text() << again.text();
    EXPECT_EQ(first.inputsOn, again.inputsOn);
    EXPECT_EQ(first.trail, again.trail) << "randomplay --trace shows where the two runs part";
}

// Random play in three scripts of their own and a long Latin language, every
// text on screen checked after each input: none is left in English, neither
// a table's English text nor a layout's stand-in word.
TEST(RandomPlay, NoTextIsLeftInEnglishInJapaneseRussianChineseOrGerman) {
    struct Run {
        int language;
        std::uint64_t seed;
        bool rich;
    };
    std::map<std::string, int> reached;
    for (const Run run : {Run{kLanguageJapanese, 31, false}, Run{kLanguageRussian, 32, true},
                          Run{kLanguageChinese, 33, false}, Run{kLanguageGerman, 34, true}}) {
        RandomPlayOptions options;
        options.seed = run.seed;
        options.richSaves = run.rich;
        options.language = run.language;
        options.checkTexts = true;
        options.inputs = 700;
        const RandomPlayReport report = playRandomly(options);
        EXPECT_TRUE(report.ok()) << report.text();
        for (const auto& [screen, n] : report.reached) reached[screen] += n;
    }
    for (const char* screen : {"Map", "MissionStartLayer", "TestStage", "PauseLayer", "FruitGameGotLayer",
                               "FarmGameGiveUpLayer", "PurchasePropsItemLayer", "TaskDailyView", "TaskLoginView"})
        EXPECT_GT(reached[screen], 0) << screen << " was never reached";
}
