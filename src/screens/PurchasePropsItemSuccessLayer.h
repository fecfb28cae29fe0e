#pragma once
// Shown after a prop or lives purchase: the item, "x" and its count, and a
// continue button; both buttons close it.

#include "screens/BuyBase.h"

class PurchasePropsItemSuccessLayer : public BuyBase {
public:
    PurchasePropsItemSuccessLayer(int propsType, int itemCount) : PropsType(propsType), itemCount(itemCount) {}

    int PropsType = 0;
    int itemCount = 0;

protected:
    void initUI() override;
};
