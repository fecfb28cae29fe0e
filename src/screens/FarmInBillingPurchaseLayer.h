#pragma once
// The shop in two kinds: the coin shop sells five coin packs for gems on the
// spot; the gem shop sells five gem packs through the platform's store,
// whose gems arrive later through GF_CallbackGems. initData picks the kind
// and the layout, so it comes before createLayer.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/control_button.h"
#include "frame/LayoutLayer.h"

struct FarmInBillingArgs {
    // "fromMainMap", "fromStageProp" or "fromGameChess"; only the last
    // changes anything (closing puts the offer back).
    std::string fromWay;
};

class FarmInBillingPurchaseLayer : public LayoutLayer {
public:
    static constexpr int kPackCount = 5;

    explicit FarmInBillingPurchaseLayer(FarmInBillingArgs args = {});
    const LayoutBindingTable& bindings() const override;

    // "PurchaseCoin" (coin packs, layout "goumai_jinbi") or "PurchaseGold"
    // (gem packs, "goumai_baoshi").
    void initData(std::string_view billingType);

    // The map (coin shop): its initBeansAndDiamon() runs after a coin
    // purchase. An out-of-moves offer (gem shop "fromGameChess"): the shop
    // keeps the offer's layer alive from here on, and closing adds it back
    // to the play screen and runs its "daoju_goumai_tanchu" timeline; so the
    // offer sets itself as listener before it takes its layer off.
    template <class T>
    void setCallBackListener(const std::shared_ptr<T>& listener) {
        if constexpr (requires { listener->initBeansAndDiamon(); }) {
            std::weak_ptr<T> weak = listener;
            refreshListener_ = [weak] {
                if (auto l = weak.lock()) l->initBeansAndDiamon();
            };
        }
        if constexpr (std::is_base_of_v<LayoutLayer, T>) setOfferListener(listener);
    }

    void onBuyOneClassification() { buyPack(1); }
    void onBuyTwoClassification() { buyPack(2); }
    void onBuyThreeClassification() { buyPack(3); }
    void onBuyFourClassification() { buyPack(4); }
    void onBuyFiveClassification() { buyPack(5); }
    void onCloseClick();

    bool isCoinShop() const;

    std::string fromWay;
    std::string billingType;
    std::vector<engine::RefPtr<engine::ControlButton>> tabBtnBuyList;
    engine::RefPtr<engine::Node> lb_billingtitle, tLb_beans, tLb_diamons;
    engine::RefPtr<engine::ControlButton> btn_close;

protected:
    void initUI() override;

private:
    void setOfferListener(const std::shared_ptr<LayoutLayer>& offer);
    // Pack 1 to 5 of the shop's kind.
    void buyPack(int pack);
    void buyCoinPack(int pack);
    void refreshCounters();

    std::function<void()> refreshListener_;
    // The offer and its layer, held while the shop stands.
    std::shared_ptr<LayoutLayer> offerHold_;
    engine::RefPtr<engine::Node> offerLayer_;
    // The play screen the offer stood on; the offer goes back only to it.
    std::weak_ptr<LayoutLayer> offerStage_;
};
