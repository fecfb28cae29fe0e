#pragma once
// The count labels over matched groups, kept for the whole run: about every
// other move shows one, and building it from its layout each time cost more
// than the rest of its life. A kept label is worn again only once nothing but
// the pool holds it and it hangs nowhere, so a label still inside its own
// call-back or still showing is never handed out twice.

#include <cstddef>
#include <vector>

#include "view/ClearingEffects.h"

class CountLabelPool {
public:
    static CountLabelPool& instance();

    // A label for `count`, looking and behaving as a freshly built one. Past
    // the kept number a fresh one is made that lives until removed, as before.
    engine::RefPtr<AddCountAni> take(int count);

    static constexpr std::size_t kMaxKept = 24;

private:
    std::vector<engine::RefPtr<AddCountAni>> kept_;
};
