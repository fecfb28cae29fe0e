#pragma once
// How a data store reaches its save file: the common suffix, the read that
// keeps a damaged file aside, and the write.

#include <string>
#include <string_view>

#include "frame/Value.h"

namespace SaveSlot {

// The save files' common suffix.
inline constexpr std::string_view kSuffix = ".dat";

// GV_docPath + base name + suffix.
std::string pathFor(std::string_view baseName);

enum class ReadOutcome { Missing, Read, KeptAside };

struct ReadResult {
    Value record;  // a table when outcome is Read, else nil
    ReadOutcome outcome = ReadOutcome::Missing;
};

// Reads the store's record, once the folder's last action is whole on disk
// (SaveJournal::recover). A file that exists but does not read back as a
// record, or anything there that is not a regular file (a FIFO, a device, a
// socket, a folder: never opened), is renamed with a ".bad" suffix (a free
// name: ".bad", ".bad2"...) before the store writes its defaults, and the
// console says so. While writes are held, a store with a held record reads
// that one instead, as the disk will have it.
ReadResult read(std::string_view baseName, std::string_view tableName);

// Writes the whole record; false (and a console line) when it could not.
// While writes are held, it only keeps the record (true) for writeHeld.
bool write(std::string_view baseName, std::string_view tableName, const Value& record);

// A turn changes a store several times (each clearing pass counts its
// pieces); each write costs syncs on the game thread. From its swap until it
// settles the board holds the writes, and writeHeld then writes each store
// it changed once, with its record as it is then. Leaving the stage and going
// to the background write them too.
void holdWrites();
bool writesHeld();
// Writes every kept record as one unit (all or none after a kill) and stops
// holding; false when one could not be written (the console says which).
// Inside an ActionUnit the records wait for the unit's end instead. With the
// writer thread on, the writes are only queued: the end of a turn does not
// wait for the disk.
bool writeHeld();
// writeHeld, then waits until every queued write is on disk: for the app
// going to the background or closing.
bool writeHeldToDisk();

// One player action that changes several stores, or one store several times
// (a charge and what it buys): from here to the end of the scope the writes
// are held, then every record held so far, a turn's included, goes to the
// disk as one unit. Units inside units write at the outermost end. A turn
// still under way holds what comes after.
class ActionUnit {
public:
    ActionUnit();
    ~ActionUnit();
    ActionUnit(const ActionUnit&) = delete;
    ActionUnit& operator=(const ActionUnit&) = delete;
};

}  // namespace SaveSlot
