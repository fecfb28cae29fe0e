/*
 * Declares the dialog, which takes its leave action in a Record when it is built.
 */
#pragma once
// The quit confirmation: OK closes it and runs the leave action.

#include <functional>

#include "frame/LayoutLayer.h"

class BreakHeartConfirm : public LayoutLayer {
public:
    struct Record {
        std::function<void()> callFunc;
    };
    explicit BreakHeartConfirm(Record record) : LayoutLayer("ui_breakheart"), callFunc(std::move(record.callFunc)) {}
    const LayoutBindingTable& bindings() const override;
    void onOkClick();
    void onCancelClick();
    void onCloseClick();

    // Moved out of the Record by the constructor; it may be empty, and OK then just closes the
    // dialog.
    std::function<void()> callFunc;
    engine::RefPtr<engine::Node> lb_loselife, lb_title, lb_ok, lb_cancel;

protected:
    void initUI() override;
};
