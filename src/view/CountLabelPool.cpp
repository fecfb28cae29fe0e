#include "view/CountLabelPool.h"

CountLabelPool& CountLabelPool::instance() {
    static CountLabelPool pool;
    return pool;
}

engine::RefPtr<AddCountAni> CountLabelPool::take(int count) {
    for (auto& label : kept_) {
        if (label->getReferenceCount() != 1 || label->getLayer()->getParent()) continue;
        label->wearAgain(count);
        return label;
    }
    auto label = engine::makeRef<AddCountAni>(count);
    label->createLayer();
    if (kept_.size() < kMaxKept)
        kept_.push_back(label);
    else
        label->keepUntilRemoved();
    return label;
}
