#include "data/SaveSlot.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "frame/Console.h"
#include "frame/RecordCopies.h"
#include "frame/SaveFile.h"
#include "frame/SaveJournal.h"
#include "frame/SaveStore.h"
#include "frame/SaveWriter.h"

namespace SaveSlot {

std::string pathFor(std::string_view baseName) {
    return GV_docPath + std::string(baseName) + std::string(kSuffix);
}

namespace {

struct HeldWrite {
    std::string baseName, tableName;
    Value record;
};

struct Held {
    bool turn = false;   // a turn of the board holds them
    int openUnits = 0;   // ActionUnits under way
    std::vector<HeldWrite> writes;  // one per store, in the order they first changed
    bool holding() const { return turn || openUnits > 0; }
};

Held& held() {
    static Held h;
    return h;
}

HeldWrite* heldWriteOf(std::string_view baseName) {
    auto& writes = held().writes;
    auto it = std::find_if(writes.begin(), writes.end(), [&](const HeldWrite& w) { return w.baseName == baseName; });
    return it == writes.end() ? nullptr : &*it;
}

bool writeNow(std::string_view baseName, std::string_view tableName, const Value& record) {
    const std::string path = pathFor(baseName);
    if (GF_saveTableToFile(record, tableName, path)) return true;
    GF_consoleLine("save file " + path + " could not be written");
    return false;
}

// The copies of each store's record that the writer thread encodes.
RecordCopies& copiesOf(const std::string& baseName) {
    static std::map<std::string, RecordCopies, std::less<>> copies;
    return copies[baseName];
}

// Every kept record, as one unit; the console names what fails. With the
// writer thread on, the thread encodes copies of the records as they are
// now: a record's tables are the store's own, which the game goes on
// changing. A record that holds a handle to something that is not data
// (only the game thread may let it go) or a table that holds itself is
// encoded at once, with the whole unit (the encoder refuses the latter).
bool writeKept() {
    std::vector<HeldWrite> writes;
    writes.swap(held().writes);
    std::vector<RecordToSave> unit;
    for (HeldWrite& w : writes) unit.push_back({GF_resolveSavePath(pathFor(w.baseName)), std::move(w.record)});
    if (!SaveWriter::inBackground() || unit.empty()) return GF_saveTablesAsOneUnit(unit);
    std::vector<RecordToSave> copies;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        auto copy = copiesOf(writes[i].baseName).copyOf(unit[i].record);
        if (!copy) return GF_saveTablesAsOneUnit(unit);
        copies.push_back({unit[i].filePath, std::move(*copy)});
    }
    return SaveWriter::write([copies = std::move(copies)](bool& complete) { return GF_encodeRecords(copies, complete); });
}

void keepAsideAndSay(const std::string& path, const std::string& what) {
    const std::string aside = SaveFile::keepAside(path);
    if (aside.empty())
        GF_consoleLine("save file " + path + " " + what + " and could not be moved aside; starting from defaults");
    else
        GF_consoleLine("save file " + path + " " + what + "; kept as " + aside + ", starting from defaults");
}

}  // namespace

ReadResult read(std::string_view baseName, std::string_view tableName) {
    // In the middle of a turn the store's newest record is the held one, not
    // the disk's; one the save would refuse never reaches the disk.
    if (const HeldWrite* kept = heldWriteOf(baseName)) {
        Value record = GF_recordAsSaved(kept->record);
        if (record.isTable()) return {record, ReadOutcome::Read};
    }
    const std::string path = pathFor(baseName);
    // A queued write of this store has its temporary file beside it, and an
    // action a kill cut short has its journal there.
    SaveWriter::waitForQueued();
    SaveJournal::recover(std::filesystem::path(path).parent_path().string());
    SaveFile::clearStaleTemporaries(path);
    // A file that is there but cannot be opened is not a missing one: writing
    // the defaults over it would lose it.
    switch (SaveFile::kindAt(path)) {
    case SaveFile::Kind::Missing: return {};
    case SaveFile::Kind::Other:
        keepAsideAndSay(path, "is " + SaveFile::describeKind(path) + ", not a save file");
        return {Value(), ReadOutcome::KeptAside};
    case SaveFile::Kind::Regular: break;
    }
    Value record = GF_getTableFromFile(path, tableName);
    if (record.isTable()) return {record, ReadOutcome::Read};
    keepAsideAndSay(path, "does not read");
    return {Value(), ReadOutcome::KeptAside};
}

bool write(std::string_view baseName, std::string_view tableName, const Value& record) {
    Held& h = held();
    if (!h.holding()) return writeNow(baseName, tableName, record);
    if (HeldWrite* kept = heldWriteOf(baseName))
        kept->record = record;
    else
        h.writes.push_back({std::string(baseName), std::string(tableName), record});
    return true;
}

void holdWrites() { held().turn = true; }

bool writesHeld() { return held().holding(); }

bool writeHeld() {
    Held& h = held();
    h.turn = false;
    if (h.openUnits > 0) return true;  // the unit's end writes them
    return writeKept();
}

bool writeHeldToDisk() {
    const bool queued = writeHeld();
    return SaveWriter::flush() && queued;
}

ActionUnit::ActionUnit() { ++held().openUnits; }

ActionUnit::~ActionUnit() {
    if (--held().openUnits == 0) writeKept();
}

}  // namespace SaveSlot
