#pragma once
// The pop-up that sells one prop, or a refill of lives (207). Props cost
// gems; the shovel may be offered for coins. A purchase tells the opener
// through UpdatePropsItemStatus and shows the success pop-up; a refused one
// opens the gem shop. The main button always closes the pop-up.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screens/BuyBase.h"

struct PurchasePropsItemArgs {
    int PropsType = 0;
    // "GoldCurrency" or "CoinCurrency"; empty means gems.
    std::string buyType;
    // "GameInternalWay" from the play screen; kept, nothing depends on it.
    std::string fromWay;
};

class PurchasePropsItemLayer : public BuyBase {
public:
    // Called once per purchase: the prop id and, except for lives, the
    // prop's count after it.
    using Listener = std::function<void(int propsType, std::optional<int> count)>;

    explicit PurchasePropsItemLayer(PurchasePropsItemArgs args = {});

    // Any object with UpdatePropsItemStatus(type, count) or (type) and
    // (type, count); held weakly, so a listener that is gone is skipped.
    template <class T>
    void setCallBackListener(const std::shared_ptr<T>& listener) {
        std::weak_ptr<T> weak = listener;
        callbackListener = [weak](int type, std::optional<int> count) {
            auto l = weak.lock();
            if (!l) return;
            if constexpr (requires { l->UpdatePropsItemStatus(type, count); }) {
                l->UpdatePropsItemStatus(type, count);
            } else {
                if constexpr (requires { l->UpdatePropsItemStatus(type); }) {
                    if (!count) return l->UpdatePropsItemStatus(type);
                }
                l->UpdatePropsItemStatus(type, count.value_or(0));
            }
        };
    }
    void setCallBackListener(Listener listener) { callbackListener = std::move(listener); }

    // Buys; then the success pop-up, nothing (lives already full) or the
    // gem shop; and closes.
    void contiue() override;

    int PropsType = 0;
    std::string buyType;
    std::string fromWay;
    Listener callbackListener;
    // Read once at set-up.
    int itemCount = 0;
    int price = 0;

protected:
    void initUI() override;

private:
    bool paysWithCoins() const;
};
