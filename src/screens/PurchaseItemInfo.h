#pragma once
// What the one-item pop-ups show for each prop and for lives: icon frame,
// title and description keys.

#include <optional>
#include <string_view>

struct PurchaseItemInfo {
    int type;
    std::string_view icon;
    std::string_view titleKey;
    std::string_view descriptionKey;
};

// The entry of a prop id (101, 102, 201 to 206) or of lives (207); nothing
// for any other id.
std::optional<PurchaseItemInfo> purchaseItemInfo(int type);
