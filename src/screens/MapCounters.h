#pragma once
// The map's coin and gem counters follow the player record, also while the
// map is hidden.
void refreshMapCounters();
