// The whole game under random input, as its binary starts it, from fresh
// and from rich saves: no error, no stop, no input that hangs, no screen
// stuck, no memory lost; and the play gets to the win screen, the
// out-of-moves offers, the shops and the task screens. The longer soak is
// the randomplay tool; each report here names its seed and how to replay it.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "testkit/GamePlayer.h"
#include "texts/LanguageType.h"

TEST(RandomPlay, FreshAndRichSavesReachEveryKindOfScreenWithoutAFault) {
    struct Run {
        std::uint64_t seed;
        bool rich;
    };
    std::map<std::string, int> reached;
    for (const Run run : {Run{11, false}, Run{12, true}, Run{13, false}, Run{14, true}}) {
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
// (rich saves, the widest play) goes through the same screens the same
// number of times, whatever the background threads and the machine do.
TEST(RandomPlay, ARunIsTheSameForItsSeed) {
    RandomPlayOptions options;
    options.seed = 21;
    options.richSaves = true;
    options.inputs = 800;
    const RandomPlayReport first = playRandomly(options), again = playRandomly(options);
    ASSERT_TRUE(first.ok()) << first.text();
    EXPECT_EQ(first.reached, again.reached) << first.text() << again.text();
    EXPECT_EQ(first.inputsOn, again.inputsOn);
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
