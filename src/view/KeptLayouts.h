#pragma once
// The layouts a pool keeps for the whole run. A kept one is worn again only
// once nothing but the pool holds it and it hangs nowhere, so one still
// inside its own call-back, still showing or still flying is never handed
// out twice.

#include <cstddef>
#include <vector>

#include "engine/ref.h"

template <class Layout, std::size_t kMax>
class KeptLayouts {
public:
    // A kept one free to be worn again; null when none is.
    engine::RefPtr<Layout> idle() const {
        for (const auto& kept : kept_)
            if (kept->getReferenceCount() == 1 && !kept->getLayer()->getParent()) return kept;
        return nullptr;
    }
    // Keeps a fresh one while there is room; false when there is none.
    bool keep(const engine::RefPtr<Layout>& fresh) {
        if (kept_.size() >= kMax) return false;
        kept_.push_back(fresh);
        return true;
    }

private:
    std::vector<engine::RefPtr<Layout>> kept_;
};
