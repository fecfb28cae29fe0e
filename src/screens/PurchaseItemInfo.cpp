/*
 * Looks up the icon and text keys of a prop or of lives in a fixed table, by linear search.
 */
#include "screens/PurchaseItemInfo.h"

#include <array>

#include "frame/Constants.h"

std::optional<PurchaseItemInfo> purchaseItemInfo(int type) {
    // The views point at string literals, so returned copies stay valid. The size must match the
    // rows: a tenth row would not compile at 9, and a larger size would add blank entries that
    // answer to type 0.
    static constexpr std::array<PurchaseItemInfo, 9> table = {{
        {101, "dj_zhanzi.png", "PurchaseEradicateTitle", "PurchaseEradicateDescrip"},
        {102, "dj_jinghua.png", "PurchaseCleanAllFruitTitle", "PurchaseCleanAllFruitDescrip"},
        {201, "dj_jia5.png", "PurchaseExtraMoveTitle", "PurchaseExtraMoveDescrip"},
        {202, "dj_zhadan.png", "PurchaseBombTitle", "PurchaseBombDescrip"},
        {203, "dj_tuolaji.png", "PurchaseCartsTitle", "PurchaseCartsDescrip"},
        {204, "dj_jia1.png", "PurchaseFruitBuffTitle", "PurchaseFruitBuffDescrip"},
        {205, "dj_mobang.png", "PurchaseMagicWandTitle", "PurchaseMagicWandDescrip"},
        {206, "dj_jian.png", "PurchaseEvoluationAllEggTitle", "PurchaseEvoluationAllEggDescrip"},
        {207, "xinxin.png", "PurchaseHeartsTitle", "PurchaseHeartDescrip"},
    }};
    for (const PurchaseItemInfo& info : table)
        if (info.type == type) return info;
    return std::nullopt;
}
