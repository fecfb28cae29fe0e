#include "data/SaveSlot.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "frame/Console.h"
#include "frame/SaveStore.h"
#include "frame/SaveWriter.h"

namespace SaveSlot {

std::string pathFor(std::string_view baseName) {
    return GV_docPath + std::string(baseName) + std::string(kSuffix);
}

namespace {

std::string keepAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = path + ".bad";
    for (int n = 2; fs::exists(target); ++n) target = path + ".bad" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    return ec ? std::string() : target;
}

// A write killed between its temporary file and the rename leaves that file
// behind; only this store's own names are touched.
void clearStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + std::string(kTemporaryInfix);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + kTemporaryTailLength && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

struct HeldWrite {
    std::string baseName, tableName;
    Value record;
};

struct Held {
    bool holding = false;
    std::vector<HeldWrite> writes;  // one per store, in the order they first changed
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

}  // namespace

ReadResult read(std::string_view baseName, std::string_view tableName) {
    // In the middle of a turn the store's newest record is the held one, not
    // the disk's; one the save would refuse never reaches the disk.
    if (const HeldWrite* kept = heldWriteOf(baseName)) {
        Value record = GF_recordAsSaved(kept->record);
        if (record.isTable()) return {record, ReadOutcome::Read};
    }
    const std::string path = pathFor(baseName);
    // A queued write of this store has its temporary file beside it.
    SaveWriter::waitForQueued();
    clearStaleTemporaries(path);
    // A file that is there but cannot be opened is not a missing one: writing
    // the defaults over it would lose it.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    Value record = GF_getTableFromFile(path, tableName);
    if (record.isTable()) return {record, ReadOutcome::Read};
    const std::string aside = keepAside(path);
    if (aside.empty())
        GF_consoleLine("save file " + path + " does not read and could not be moved aside; starting from defaults");
    else
        GF_consoleLine("save file " + path + " does not read; kept as " + aside + ", starting from defaults");
    return {Value(), ReadOutcome::KeptAside};
}

bool write(std::string_view baseName, std::string_view tableName, const Value& record) {
    Held& h = held();
    if (!h.holding) return writeNow(baseName, tableName, record);
    if (HeldWrite* kept = heldWriteOf(baseName))
        kept->record = record;
    else
        h.writes.push_back({std::string(baseName), std::string(tableName), record});
    return true;
}

void holdWrites() { held().holding = true; }

bool writesHeld() { return held().holding; }

bool writeHeld() {
    Held& h = held();
    h.holding = false;
    std::vector<HeldWrite> writes;
    writes.swap(h.writes);
    bool ok = true;
    for (const HeldWrite& w : writes) ok = writeNow(w.baseName, w.tableName, w.record) && ok;
    return ok;
}

bool writeHeldToDisk() {
    const bool queued = writeHeld();
    return SaveWriter::flush() && queued;
}

}  // namespace SaveSlot
