#pragma once
// The prop confirmation: OK or No, the first answer final. Its shield sits
// under the board's touches, so the player can re-aim the prop meanwhile.

#include <functional>
#include <memory>

#include "frame/LayoutLayer.h"

struct PropParams {
    int count = 0;          // held when the prop was armed
    double leavetime = 0;   // seconds left on its refill clock then (carried)
};

class FarmGameMessageLayer : public LayoutLayer {
public:
    struct Record {
        std::function<void(const PropParams&)> confirmDelegate;
        std::function<void()> refuseDelegate;
        // The play screen: its "goumai_lai" brings the props bar back.
        std::weak_ptr<LayoutLayer> listener;
        PropParams params;
    };
    FarmGameMessageLayer() : LayoutLayer("daoju_queren") {}
    const LayoutBindingTable& bindings() const override;
    void initData(Record record);
    void onOkClick();
    void onNoClick();
    void leaveAnimCallback();

    int selectStatus = -1;  // -1 unanswered, 1 OK, 0 No
    bool isClickButton = false;
    Record record;
    engine::RefPtr<engine::Node> lb_question, lb_ok, lb_no;

protected:
    void initUI() override;

private:
    void answer(int status);
};
