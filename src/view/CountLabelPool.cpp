/*
 * Hands out an idle kept label dressed for the new count, or builds one.
 */
#include "view/CountLabelPool.h"

CountLabelPool& CountLabelPool::instance() {
    static CountLabelPool pool;
    return pool;
}

engine::RefPtr<AddCountAni> CountLabelPool::take(int count) {
    if (auto label = kept_.idle()) {
        label->wearAgain(count);
        return label;
    }
    auto label = engine::makeRef<AddCountAni>(count);
    label->createLayer();
    // A label the full set refuses must hold itself until its node is removed.
    if (!kept_.keep(label)) label->keepUntilRemoved();
    return label;
}
