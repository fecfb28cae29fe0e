#pragma once
// The count labels over matched groups, kept for the whole run: about every
// other move shows one, and building it from its layout each time cost more
// than the rest of its life.

#include <cstddef>

#include "view/ClearingEffects.h"
#include "view/KeptLayouts.h"

class CountLabelPool {
public:
    static CountLabelPool& instance();

    // A label for `count`, looking and behaving as a freshly built one. Past
    // the kept number a fresh one is made that lives until removed, as before.
    engine::RefPtr<AddCountAni> take(int count);

    static constexpr std::size_t kMaxKept = 24;

private:
    KeptLayouts<AddCountAni, kMaxKept> kept_;
};
