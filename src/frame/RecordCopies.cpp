#include "frame/RecordCopies.h"

std::optional<Value> RecordCopies::copyOf(const Value& record) {
    if (record.isObject()) return std::nullopt;
    if (!record.isTable()) return record;
    ++pass_;
    refused_ = false;
    TablePtr copy = copyTable(record.tablePtr());
    std::erase_if(kept_, [this](const auto& entry) { return entry.second.pass != pass_; });
    if (refused_ || !copy) return std::nullopt;
    return Value(std::move(copy));
}

TablePtr RecordCopies::copyTable(const TablePtr& source) {
    Kept& kept = kept_[source.get()];
    if (kept.pass == pass_) {
        // Met before in this walk: shared, or a table that holds itself.
        if (kept.underWay) refused_ = true;
        return kept.copy;
    }
    kept.pass = pass_;
    kept.underWay = true;
    const bool fits = stillFits(kept, *source);
    if (!refused_ && !fits) {
        auto copy = std::make_shared<Table>(*source);
        copy->replaceTables([this](const Value& item) { return Value(copyTable(item.tablePtr())); });
        kept.source = source;
        kept.stamp = source->stamp();
        kept.copy = std::move(copy);
    }
    if (refused_) kept.copy = nullptr;
    kept.underWay = false;
    return kept.copy;
}

// Walks the entries' tables (each gets its copy for this walk) and tells
// whether the kept copy still holds the source's entries with those copies.
bool RecordCopies::stillFits(const Kept& kept, const Table& source) {
    // Kept by the source's address, which the held source keeps for it alone.
    bool fits = kept.copy && kept.stamp == source.stamp() && kept.copy->className == source.className;
    // The same stamp: the same keys in the same order, so the two are read side by side.
    auto mine = fits ? kept.copy->begin() : Table::Entries::const_iterator{};
    for (const auto& [key, item] : source) {
        if (item.isObject()) refused_ = true;
        if (item.isTable()) {
            const TablePtr copy = copyTable(item.tablePtr());
            if (fits && mine->second.tablePtr() != copy) fits = false;
        }
        if (fits) ++mine;
    }
    return fits;
}
