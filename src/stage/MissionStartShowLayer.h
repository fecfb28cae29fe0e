#pragma once
// The goal banner that opens every stage: the goals in a row, every touch
// blocked until its timeline ends; then a pending tutorial starts.

#include <functional>

#include "frame/LayoutLayer.h"

class MissionStartShowLayer : public LayoutLayer {
public:
    struct Record {
        int stageId = 0;
        std::function<void()> func;  // absent: nothing after closing
    };
    explicit MissionStartShowLayer(Record record)
        : LayoutLayer("MissionStartShowLayer"), stageId(record.stageId), func(std::move(record.func)) {}
    const LayoutBindingTable& bindings() const override;
    void callBack();

    int stageId;
    std::function<void()> func;
    engine::RefPtr<engine::Node> missionspLayer, lb_title, lb_collect;

protected:
    void initUI() override;
};
