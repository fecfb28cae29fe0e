#pragma once
// A game world of its own for each test case, benchmark or probe: the stores
// dropped, so that each loads again on first use from a save folder made
// empty for the run, and removed with everything in it afterwards.
//
// The stores are singletons of the process: a case that left one loaded
// would hand its hearts, props or progress to the next case, and one whose
// folder stayed behind fills the temporary folder run after run.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "testkit/TempFolder.h"

class ItemsManager;

class GameWorld {
public:
    // Makes the save folder, points the saves at it and drops every store.
    explicit GameWorld(std::string_view label);
    // Drops the stores again, writes any writes still held (so none reach the
    // next world's folder), puts the old save path back and removes the folder.
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    const TempFolder& saveFolder() const { return folder_; }

    // Fills GV_Instance's store entries as start-up does (progress, player
    // record, props inventory), with a props inventory of its own that goes
    // with the world. Call again for an inventory read afresh from the folder.
    ItemsManager& registerStores();
    // Empties the store entries (the task records' too) and drops the
    // inventory. The destructor does it too; call it earlier where the engine
    // must still run while the inventory goes.
    void unregisterStores();

    // Forgets every store: the player record (hearts, coins, gems, sound
    // settings), progress, task records and tutorials; the bridge gets the
    // desktop stand-in back, without recording; the wall clock, date and
    // picks are the platform's again.
    static void dropStores();

private:
    TempFolder folder_;
    std::string oldDocPath_;
    std::unique_ptr<ItemsManager> items_;
};

// The sprite frames start-up loads, for runs that open screens without it.
void loadStartUpAtlases();

// Saves every tutorial as finished, so that no stage opens one.
void saveEveryTutorialFinished();
// The same for the tutorials of the stages below `stage` only.
void saveTutorialsFinishedBefore(int stage);

// Scripted draws for DataClock::setPickIndex: the front of `picks` (taken
// modulo the count), 0 once they run out.
std::function<int(int)> scriptedPicks(std::deque<int>& picks);
