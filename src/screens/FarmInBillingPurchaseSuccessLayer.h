#pragma once
// Shown after a coin pack was bought: the coin icon, "x" and the coins, and
// a continue button; both buttons close it.

#include <string>

#include "screens/BuyBase.h"

class FarmInBillingPurchaseSuccessLayer : public BuyBase {
public:
    FarmInBillingPurchaseSuccessLayer(std::string inBillingType, long long purchaseCount)
        : InBillingType(std::move(inBillingType)), purchaseCount(purchaseCount) {}

    std::string InBillingType;
    long long purchaseCount = 0;

protected:
    void initUI() override;
};
