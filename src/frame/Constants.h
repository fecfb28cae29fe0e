#pragma once
// The game's vocabulary: codes stored in level records and save files, mode
// and event names, packs and tuning values. Stored codes must never change.

#include <string_view>

namespace Constants {

// Board size.
inline constexpr int MAXWIDNUM = 8;
inline constexpr int MAXHEINUM = 8;

// Default volumes, 0 to 1.
inline constexpr double DEFAULT_BG_MUSIC_VOLUME = 0.5;
inline constexpr double DEFAULT_EFFECT_MUSIC_VOLUME = 0.5;

// Ground codes.
inline constexpr int TERRAIN_NORMAL = 0;
inline constexpr int TERRAIN_ICE = 502;
inline constexpr int TERRAIN_BLOCK = 504;
inline constexpr int TERRAIN_EXIT = 601;
inline constexpr int TERRAIN_LAWN = 711;
inline constexpr int TERRAIN_DIRT = 717;

// Piece codes (also the sprite frame "fruit_type_<code>.png").
inline constexpr int GOODSTYPE_RADOM = 0;
inline constexpr int apple = 1;
inline constexpr int radish = 2;
inline constexpr int onion = 3;
inline constexpr int strawberry = 4;
inline constexpr int sun = 5;
inline constexpr int water = 6;
inline constexpr int dirty_apple = 7;
inline constexpr int dirty_radish = 8;
inline constexpr int dirty_onion = 9;
inline constexpr int dirty_strawberry = 10;
inline constexpr int dirty_sun = 11;
inline constexpr int dirty_water = 12;
inline constexpr int GOODSTYPE_FLOWERS = 701;
inline constexpr int chickenEgg = 702;
inline constexpr int chickenBrokenEgg = 703;
inline constexpr int chicken = 704;
inline constexpr int GOODSTYPE_PAIL = 710;
inline constexpr int dinosaurGrassEgg = 712;
inline constexpr int dinosaurEgg = 713;
inline constexpr int dinosaurBrokenEgg = 714;
inline constexpr int dinosaur = 715;
inline constexpr int WildBoar = 801;
inline constexpr int colorfulFruit = 999;

// Ground-change kinds.
inline constexpr int NonLandChange = 0;
inline constexpr int NormalToDirt = 1;
inline constexpr int DirtToLawn = 2;
inline constexpr int NormalToLawn = 3;

// Beans paid when a win improves a stage's stars.
inline constexpr int star1RewardCount = 75;
inline constexpr int star2RewardCount = 125;
inline constexpr int star3RewardCount = 250;

// Game modes.
inline constexpr std::string_view FarmClassicMode = "meadrun_classic";
inline constexpr std::string_view FarmBossMode = "meadrun_boss";
inline constexpr std::string_view FarmCollectionMode = "meadrun_collection";

// Board modes.
inline constexpr std::string_view ChessNormalMode = "chessbox_normal";
inline constexpr std::string_view ChessRefreshMode = "chessbox_refresh";
inline constexpr std::string_view ChessStagePropertyMode = "chessbox_StageProperty";
inline constexpr std::string_view ChessStageEradicatePropertyMode = "ChessStageEradicatePropertyMode";
inline constexpr std::string_view ChessStageCartPropertyMode = "ChessStageCartPropertyMode";
inline constexpr std::string_view ChessStageMagicPropertyMode = "ChessStageMagicPropertyMode";

// Shop kinds.
inline constexpr std::string_view BillingPurchaseCoin = "PurchaseCoin";
inline constexpr std::string_view BillingPurchaseGold = "PurchaseGold";

// Focus marker timelines, by board mode.
inline constexpr std::string_view NormalFocusTipsType = "focusTipsAnim";
inline constexpr std::string_view EradicateFocusTipsType = "focusTipsAnim_chanzi";
inline constexpr std::string_view CartFocusTipsType = "focusTipsAnim_tuolaji";
inline constexpr std::string_view MagicWandFocusTipsType = "focusTipsAnim_mobang";

// Prop ids (keys of the props inventory and its save record).
inline constexpr int PropsNameEradicate = 101;
inline constexpr int PropsNameCleanFruit = 102;
inline constexpr int PropsNameFiveSteps = 201;
inline constexpr int PropsNameBomb = 202;
inline constexpr int PropsNameClearRow = 203;
inline constexpr int PropsNameFruitAddition = 204;
inline constexpr int PropsNameClearMagic = 205;
inline constexpr int PropsNameEvoluation = 206;
inline constexpr int PropsNameHearts = 207;
inline constexpr int PropsBaseTag = 10000;
inline constexpr int BUY_EXCEPTION = -200;

// Purchase currencies.
inline constexpr std::string_view CurrencyTypeGold = "GoldCurrency";
inline constexpr std::string_view CurrencyTypeCoin = "CoinCurrency";

// Status carried with a piece's move animation.
inline constexpr int FocusTypeSelect = 1;
inline constexpr int FocusTypeDest = 0;
inline constexpr int FocusTypeDrop = -1;

// Touch priorities: the most negative is served first, and a shield
// swallows what it claims, so a dialog's buttons sit one step above its
// shield. The board (-8) comes before the prop confirmation's shield (-7),
// so the board still plays while that confirmation is open.
struct ShieldTouch {
    int shield;
    int buttons;
};
inline constexpr ShieldTouch DialogTouch{-10, -11};           // most dialogs and result screens
inline constexpr ShieldTouch QuitConfirmTouch{-11, -12};      // over the pause screen
inline constexpr ShieldTouch PurchaseTouch{-20, -21};         // purchase pop-ups, over any dialog
inline constexpr ShieldTouch PropConfirmTouch{-7, -11};       // under the board
inline constexpr int BoardTouchPriority = -8;
inline constexpr int GoalBannerTouchPriority = -1000;
inline constexpr int TutorialTouchPriority = -9999;

// Steal modes.
inline constexpr std::string_view RabbitStealMode = "rabbit";
inline constexpr std::string_view NoneStealMode = "none";

// Praise tiers: a turn's goal units up to `count` of a tier show the next
// tier's timeline; see praiseForGoalUnits().
struct FontEffect {
    int count;
    std::string_view type;
};
inline constexpr FontEffect noneFontEffect{10, "none"};
inline constexpr FontEffect GoodFontEffect{15, "Good"};
inline constexpr FontEffect GreatFontEffect{20, "Excellent"};
inline constexpr FontEffect PrefectFontEffect{25, "Prefect"};
inline constexpr FontEffect AwesomeFontEffect{30, "Amazing"};

// The praise of a settled turn: nothing (empty) up to 10, "Good" up to 15,
// "Excellent" up to 20, "Prefect" up to 25, "Amazing" above.
constexpr std::string_view praiseForGoalUnits(int units) {
    if (units <= noneFontEffect.count) return {};
    if (units <= GoodFontEffect.count) return GoodFontEffect.type;
    if (units <= GreatFontEffect.count) return GreatFontEffect.type;
    if (units <= PrefectFontEffect.count) return PrefectFontEffect.type;
    return AwesomeFontEffect.type;
}

// Elimination ways.
inline constexpr int NormalEliminate = 0;
inline constexpr int BombBrokenEliminate = 1;

// Ground effect times, seconds.
inline constexpr double dirtytime = 0.23;
inline constexpr double cleantime = 0.2;

// Coin packs: `gold` beans for `diamond` golds.
struct CoinPack {
    int gold;
    int diamond;
};
inline constexpr CoinPack PurchaseGoldLevel1{1000, 10};
inline constexpr CoinPack PurchaseGoldLevel2{3000, 28};
inline constexpr CoinPack PurchaseGoldLevel3{10000, 95};
inline constexpr CoinPack PurchaseGoldLevel4{30000, 279};
inline constexpr CoinPack PurchaseGoldLevel5{50000, 449};

// Gem packs: `diamond` golds shown, `rmb` the money price shown.
struct GemPack {
    int diamond;
    int rmb;
};
inline constexpr GemPack PurchaseDiamondLevel1{10, 6};
inline constexpr GemPack PurchaseDiamondLevel2{52, 30};
inline constexpr GemPack PurchaseDiamondLevel3{105, 68};
inline constexpr GemPack PurchaseDiamondLevel4{556, 328};
inline constexpr GemPack PurchaseDiamondLevel5{1257, 698};

// Store product identifiers of gem packs 1 to 5.
inline constexpr std::string_view DiamondLevel1 = "money25000";
inline constexpr std::string_view DiamondLevel2 = "money100000";
inline constexpr std::string_view DiamondLevel3 = "money275000";
inline constexpr std::string_view DiamondLevel4 = "money50000";
inline constexpr std::string_view DiamondLevel5 = "money600000";

// Where a purchase pop-up was opened from.
inline constexpr std::string_view GameInternalWay = "GameInternalWay";
inline constexpr std::string_view fromGameChess = "fromGameChess";
inline constexpr std::string_view fromMainMap = "fromMainMap";
inline constexpr std::string_view fromStageProp = "fromStageProp";

// Analytics event names.
inline constexpr std::string_view START_STAGE = "start_stage";
inline constexpr std::string_view GIVEUP_STAGE = "giveup_stage";
inline constexpr std::string_view RETRY_STAGE = "retry_stage";
inline constexpr std::string_view CONTINUE_STAGE_GEMS = "continue_stage_gems";
inline constexpr std::string_view NEXT_STAGE = "next_stage";
inline constexpr std::string_view USE_ERADICATE = "use_eradicate";
inline constexpr std::string_view USE_CART = "use_cart";
inline constexpr std::string_view USE_FRUITADDITION = "use_fruitaddition";
inline constexpr std::string_view USE_MAGIC = "use_magic";
inline constexpr std::string_view USE_EVOLUTION = "use_evolution";
inline constexpr std::string_view USE_CLEANFRUIT = "use_cleanfruit";
inline constexpr std::string_view GET_LOGIN_REWARD = "get_login_reward";
inline constexpr std::string_view COMPLETE_MISSION = "complete_mission";
inline constexpr std::string_view RECOVERY_HEART = "recovery_heart";

}  // namespace Constants
