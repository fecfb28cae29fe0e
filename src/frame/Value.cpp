/*
 * Implements the value tree: conversion between keys and values, building and changing tables,
 * deep comparison and change stamps. Writes through a Value go to the Table it shares, so every
 * Value holding that table sees them. Each write to a table's entries ends with a new stamp.
 */
#include "frame/Value.h"

#include <atomic>
#include <cmath>
#include <set>
#include <stdexcept>

// Adding no special case for NaN here is fine for the comparison with 0, which it fails; the check
// below then throws, since NaN has no place in the map's key order.
Key::Key(double n) : data_(n == 0.0 ? 0.0 : n) {
    if (!std::isfinite(n)) throw std::invalid_argument("table key must be a finite number");
}

Value Key::toValue() const {
    if (isBoolean()) return Value(boolean());
    if (isNumber()) return Value(number());
    return Value(string());
}

std::optional<Key> Key::fromValue(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Boolean: return Key(v.boolean());
    case Value::Kind::Number:
        // Tested first because the Key constructor throws on such a number, while this conversion
        // answers with nothing.
        if (!std::isfinite(v.number())) return std::nullopt;
        return Key(v.number());
    case Value::Kind::String: return Key(v.string());
    default: return std::nullopt;
    }
}

Value::Value(TablePtr t) {
    // A null handle leaves the value nil instead of a table with nothing behind it.
    if (t) data_ = std::move(t);
}

Value Value::table(std::initializer_list<std::pair<Key, Value>> entries) {
    auto t = std::make_shared<Table>();
    for (const auto& [k, v] : entries) t->set(k, v);
    return Value(std::move(t));
}

Value Value::list(std::initializer_list<Value> items) {
    auto t = std::make_shared<Table>();
    // A nil item adds nothing and the next one takes its key: 5, nil, 7 become keys 1 and 2.
    for (const auto& v : items) t->append(v);
    return Value(std::move(t));
}

std::string Value::kindName() const {
    switch (kind()) {
    case Kind::Nil: return "nil";
    case Kind::Boolean: return "boolean";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Table: return "table";
    case Kind::Object: return object().typeName.empty() ? "object" : object().typeName;
    }
    return "?";
}

long long Value::intOr(long long fallback) const {
    if (!isNumber()) return fallback;
    // Truncating comes before the range test: -2.7 gives -2, and -2^63 itself still fits.
    double n = std::trunc(number());
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!std::isfinite(n) || n >= 9223372036854775808.0 || n < -9223372036854775808.0) return fallback;
    return static_cast<long long>(n);
}

namespace {
// Lookups return references, so an absent entry needs a nil that outlives the call.
const Value kNil;
}

const Value& Value::operator[](const Key& key) const {
    if (!isTable()) return kNil;
    return tableRef().get(key);
}

// Const because the handle stays the same; only the shared table changes.
void Value::set(const Key& key, Value v) const {
    if (!isTable()) throw std::logic_error("set on a " + kindName() + " value");
    tableRef().set(key, std::move(v));
}

void Value::append(Value v) const {
    if (!isTable()) throw std::logic_error("append on a " + kindName() + " value");
    tableRef().append(std::move(v));
}

namespace {
using SeenPairs = std::set<std::pair<const Table*, const Table*>>;

bool deepEqual(const Value& a, const Value& b, SeenPairs& seen) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Nil: return true;
    case Value::Kind::Boolean: return a.boolean() == b.boolean();
    case Value::Kind::Number: return a.number() == b.number();
    case Value::Kind::String: return a.string() == b.string();
    case Value::Kind::Object: return a.object() == b.object();
    case Value::Kind::Table: break;
    }
    const Table& ta = a.tableRef();
    const Table& tb = b.tableRef();
    if (&ta == &tb) return true;
    // A pair already under comparison is assumed equal; any difference shows elsewhere.
    if (!seen.insert({&ta, &tb}).second) return true;
    // Equal sizes let the loop below test one iterator for both maps. Both are sorted by key, so
    // equal tables match entry by entry; className is not compared.
    if (ta.size() != tb.size()) return false;
    auto ia = ta.begin();
    auto ib = tb.begin();
    for (; ia != ta.end(); ++ia, ++ib) {
        if (!(ia->first == ib->first)) return false;
        if (!deepEqual(ia->second, ib->second, seen)) return false;
    }
    return true;
}
}  // namespace

bool operator==(const Value& a, const Value& b) {
    SeenPairs seen;
    return deepEqual(a, b, seen);
}

const Value& Table::get(const Key& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? kNil : it->second;
}

Table::Table(Table&& other) noexcept
    : className(std::move(other.className)), entries_(std::move(other.entries_)), stamp_(other.stamp_) {
    // The stamp went along with the entries, so the source must be surely empty and get another
    // one.
    other.entries_.clear();
    other.restamp();
}

Table& Table::operator=(Table&& other) noexcept {
    // Without this, a self-move would clear its own entries below.
    if (this == &other) return *this;
    className = std::move(other.className);
    entries_ = std::move(other.entries_);
    stamp_ = other.stamp_;
    other.entries_.clear();
    other.restamp();
    return *this;
}

std::uint64_t Table::freshStamp() {
    static std::atomic<std::uint64_t> last{0};
    // Stamps start at 1. Relaxed order is enough, as only uniqueness across threads matters.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Table::set(const Key& key, Value v) {
    if (v.isNil()) {
        entries_.erase(key);
    } else {
        entries_.insert_or_assign(key, std::move(v));
    }
    // Runs even when the entry did not really change, so different stamps do not prove different
    // contents.
    restamp();
}

// Counts up to the first gap: keys 1, 2 and 4 give 2, and an append then fills key 3. Each append
// repeats this count.
std::size_t Table::length() const {
    std::size_t n = 0;
    while (entries_.count(Key(static_cast<double>(n + 1)))) ++n;
    return n;
}
