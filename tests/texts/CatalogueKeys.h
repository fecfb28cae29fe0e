#pragma once

#include <array>
#include <string_view>

// The keys every text table holds, in the order the tables list them.
inline constexpr std::array<std::string_view, 125> kCatalogueKeys = {
    "LabelContinueLoading", "LabelReceive", "LabelReceived", "LabelTask", "LabelDailyTask",
    "LabelWeekTask", "LabelLevel", "LabelStart", "LabelContinue", "LabelGoal", "LabelStep",
    "LabelPause", "LabelLeave", "LabelLeaveStage", "LabelOk", "LabelCancel", "LabelRetry",
    "LabelNext", "LabelGiveUp", "LabelNoMoves", "LabelNone", "LabelReward", "LabelFree",
    "LabelBossInfo", "LabelBonus", "LabelHeroMode", "LabelLife", "LabelNotEnoughTitle",
    "LabelNotEnoughInfo", "PurchaseEradicateTitle", "PurchaseCartsTitle", "PurchaseFruitBuffTitle",
    "PurchaseMagicWandTitle", "PurchaseCleanAllFruitTitle", "PurchaseEvoluationAllEggTitle",
    "PurchaseExtraMoveTitle", "PurchaseBombTitle", "PurchaseHeartsTitle",
    "PurchaseEradicateDescrip", "PurchaseCartsDescrip", "PurchaseFruitBuffDescrip",
    "PurchaseMagicWandDescrip", "PurchaseCleanAllFruitDescrip", "PurchaseEvoluationAllEggDescrip",
    "PurchaseExtraMoveDescrip", "PurchaseBombDescrip", "PurchaseHeartDescrip",
    "PurchaseInBillingGold", "PurchaseInBillingDiamond", "PurchasePropsItemSuccessInfo",
    "CollectTitle", "HeroShowDescription", "FarmGameFinishTips", "LoseHeartDes", "RewardTitle",
    "ScoreTitle", "TaskDescribe1", "TaskDescribe2", "TaskDescribe3", "TaskDescribe4",
    "TaskDescribe5", "TaskDescribe6", "TaskDescribe7", "TaskDescribe8", "TaskDescribe9",
    "TaskDescribe10", "TaskDescribe11", "TaskDescribe12", "TaskDescribe13", "TaskDescribe14",
    "TaskDescribe15", "TaskDescribe16", "TaskDescribe17", "TaskDescribe18", "TaskDescribe19",
    "TaskDescribe20", "TaskDescribe21", "LoginTask1", "LoginTask2", "LoginTask3", "LoginTask4",
    "LoginTask5", "LoginTask6", "LoginTask7", "LoginTask8", "LableTipsMessage", "TeachStage_1_1",
    "TeachStage_1_2", "TeachStage_1_3", "TeachStage_2_1", "TeachStage_2_2", "TeachStage_2_3",
    "TeachStage_2_4", "TeachStage_3_1", "TeachStage_3_2", "TeachStage_3_3", "TeachStage_3_4",
    "TeachStage_4_1", "TeachStage_4_2", "TeachStage_4_3", "TeachStage_5_1", "TeachStage_5_2",
    "TeachStage_5_3", "TeachStage_5_4", "TeachStage_6_1", "TeachStage_12_1", "TeachStage_27_1",
    "TeachStage_27_2", "TeachStage_27_3", "TeachStage_32_1", "TeachStage_58_1", "TeachStage_71_1",
    "TeachStage_71_2", "TeachStage_71_3", "TeachStage_74_1", "TeachStage_138_1",
    "TeachStage_158_1",
    "LabelGameCannotStart", "LabelGameAlreadyRunning", "LabelUsePropHere",
    "LabelPraiseGood", "LabelPraiseExcellent", "LabelPraisePerfect", "LabelPraiseAmazing",
    "LabelTagline",
};

// Every table of the catalogue, selected or not.
inline constexpr std::array<std::string_view, 17> kCatalogueTables = {
    "Localizable_ch", "Localizable_du", "Localizable_en", "Localizable_fr", "Localizable_ge", "Localizable_id",
    "Localizable_in", "Localizable_it", "Localizable_jp", "Localizable_ko", "Localizable_my", "Localizable_ph",
    "Localizable_po", "Localizable_ru", "Localizable_sp", "Localizable_th", "Localizable_vn",
};
