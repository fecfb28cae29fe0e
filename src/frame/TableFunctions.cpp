/*
 * Holds two deep copies of a Value tree and an entry count. One copy remembers each table it has
 * copied, so shared tables and cycles keep their shape; the other duplicates shared tables and
 * throws on a cycle.
 */
#include <map>
#include <set>
#include <stdexcept>

#include "frame/SaveStore.h"

namespace {
Value cloneWith(const Value& v, std::map<const Table*, TablePtr>& copies) {
    if (!v.isTable()) return v;
    const Table* source = v.tablePtr().get();
    if (auto it = copies.find(source); it != copies.end()) return Value(it->second);
    auto copy = std::make_shared<Table>(*source);
    // Recorded before the descent, so a table that reaches itself finds this copy instead of
    // recursing forever.
    copies.emplace(source, copy);
    copy->replaceTables([&](const Value& item) { return cloneWith(item, copies); });
    return Value(std::move(copy));
}

Value simpleCopyWith(const Value& v, std::set<const Table*>& path) {
    if (!v.isTable()) return v;
    const Table* source = v.tablePtr().get();
    if (!path.insert(source).second) throw std::logic_error("GF_simpleCopy of a table that holds itself");
    auto copy = std::make_shared<Table>();
    for (const auto& [key, item] : *source) copy->set(key, simpleCopyWith(item, path));
    // Leaves only the tables now being descended in the set, so one held under two keys is not
    // taken for a cycle.
    path.erase(source);
    return Value(std::move(copy));
}
}  // namespace

Value clone(const Value& value) {
    std::map<const Table*, TablePtr> copies;
    return cloneWith(value, copies);
}

Value GF_simpleCopy(const Value& value) {
    if (!value.isTable()) return Value();
    std::set<const Table*> path;
    return simpleCopyWith(value, path);
}

std::size_t GF_getTableLength(const Value& table) {
    return table.isTable() ? table.tableRef().size() : 0;
}
