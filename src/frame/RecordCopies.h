#pragma once
// Copies of a store's record for the save writer thread, which encodes them
// while the game goes on changing the record. A turn changes a few entries
// of a record that stays mostly the same: a table whose entries and tables
// are as they were at the last copy keeps that copy. A copy handed out is
// never changed again, so the writer may still be reading it.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "frame/Value.h"

class RecordCopies {
public:
    // A deep copy of `record` as clone() makes it (a value that is not a
    // table is its own copy), or nothing when it holds something that is not
    // data or a table that holds itself: such a record is encoded where it is.
    std::optional<Value> copyOf(const Value& record);

    // The tables of the last record copied.
    std::size_t keptCount() const { return kept_.size(); }

private:
    struct Kept {
        TablePtr source;  // held, so that no other table takes its address
        std::uint64_t stamp = 0;
        TablePtr copy;
        unsigned pass = 0;
        bool underWay = false;
    };
    // Null when the walk is refused.
    TablePtr copyTable(const TablePtr& source);
    bool stillFits(const Kept& kept, const Table& source);

    std::unordered_map<const Table*, Kept> kept_;
    unsigned pass_ = 0;
    bool refused_ = false;
};
