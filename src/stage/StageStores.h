#pragma once
// The stores of the run as the play screen reaches them: through the
// registry when start-up filled it, else the stores' own accessors.

class StageDataPlayer;
class ItemsManager;

namespace StageStores {
StageDataPlayer& stages();
// Throws std::logic_error when no props inventory was registered.
ItemsManager& items();
}  // namespace StageStores
