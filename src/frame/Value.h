#pragma once
// The record value tree that the save store reads and writes: nil, number,
// string, boolean, table (keys: number, string or boolean) and an opaque
// object handle (an engine node or similar; it can be copied but never saved).
//
// Tables are shared by reference, like the records they model: copying a
// Value that holds a table copies the handle, not the entries. Use clone()
// or GF_simpleCopy() (frame/SaveStore.h) for a deep copy.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

class Value;
class Table;
using TablePtr = std::shared_ptr<Table>;

// A handle to something that is not data (a sprite, a node). `typeName`
// names the kind in error messages.
struct ObjectRef {
    std::shared_ptr<void> ptr;
    std::string typeName;
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.ptr == b.ptr; }
};

// Key of a table entry. Number keys are finite; -0 is stored as 0.
class Key {
public:
    Key(bool b) : data_(b) {}
    Key(double n);
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    Key(T n) : Key(static_cast<double>(n)) {}
    Key(const char* s) : data_(std::string(s)) {}
    Key(std::string s) : data_(std::move(s)) {}
    Key(std::string_view s) : data_(std::string(s)) {}

    bool isBoolean() const { return std::holds_alternative<bool>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool boolean() const { return std::get<bool>(data_); }
    double number() const { return std::get<double>(data_); }
    const std::string& string() const { return std::get<std::string>(data_); }

    Value toValue() const;
    // The key a value stands for, or nothing (nil, table, object, non-finite number).
    static std::optional<Key> fromValue(const Value& v);

    friend auto operator<=>(const Key&, const Key&) = default;
    friend bool operator==(const Key&, const Key&) = default;

private:
    std::variant<bool, double, std::string> data_;
};

class Value {
public:
    enum class Kind { Nil, Boolean, Number, String, Table, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    Value(T n) : data_(static_cast<double>(n)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(TablePtr t);
    Value(ObjectRef o) : data_(std::move(o)) {}

    // A new empty table, or one filled from (key, value) pairs.
    static Value table(std::initializer_list<std::pair<Key, Value>> entries = {});
    // A new table with the values under keys 1, 2, 3...
    static Value list(std::initializer_list<Value> items);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isTable() const { return kind() == Kind::Table; }
    bool isObject() const { return kind() == Kind::Object; }
    // "nil", "boolean", "number", "string", "table" or the object's type name.
    std::string kindName() const;

    // Strict accessors: throw std::bad_variant_access on the wrong kind.
    bool boolean() const { return std::get<bool>(data_); }
    double number() const { return std::get<double>(data_); }
    const std::string& string() const { return std::get<std::string>(data_); }
    Table& tableRef() const { return *std::get<TablePtr>(data_); }
    const TablePtr& tablePtr() const { return std::get<TablePtr>(data_); }
    const ObjectRef& object() const { return std::get<ObjectRef>(data_); }

    // Lenient accessors: the fallback on the wrong kind.
    bool boolOr(bool fallback) const { return isBoolean() ? boolean() : fallback; }
    double numberOr(double fallback) const { return isNumber() ? number() : fallback; }
    // The number truncated toward zero; the fallback when not a finite number
    // or outside the range of long long.
    long long intOr(long long fallback) const;
    std::string stringOr(std::string fallback) const { return isString() ? string() : std::move(fallback); }

    // Entry of a table; nil when this is not a table or the key is absent.
    // Chains safely: rec["a"]["b"].numberOr(0).
    const Value& operator[](const Key& key) const;
    // Sets an entry (nil erases it). Throws std::logic_error when not a table.
    void set(const Key& key, Value v) const;
    // Appends under key length()+1. Throws when not a table.
    void append(Value v) const;

    // Deep comparison: tables by content (cycle-safe), objects by identity.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, double, std::string, TablePtr, ObjectRef> data_;
};

class Table {
public:
    using Entries = std::map<Key, Value>;

    Table() = default;
    Table(const Table&) = default;
    Table& operator=(const Table&) = default;
    // The table moved from is empty and stamped anew.
    Table(Table&& other) noexcept;
    Table& operator=(Table&& other) noexcept;

    // Which class of records this table belongs to; clone() keeps it,
    // GF_simpleCopy() drops it.
    std::string className;

    const Value& get(const Key& key) const;
    bool has(const Key& key) const { return entries_.count(key) != 0; }
    void set(const Key& key, Value v);  // nil erases
    void erase(const Key& key) {
        entries_.erase(key);
        restamp();
    }
    // The number of entries, whatever their keys.
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The list length: the largest n with keys 1..n all present.
    std::size_t length() const;
    void append(Value v) { set(Key(static_cast<double>(length() + 1)), std::move(v)); }
    void clear() {
        entries_.clear();
        restamp();
    }
    // Gives every entry that holds a table the table `copyOf` makes of it: a
    // deep copy copies the entries whole, then its tables in place, instead of
    // setting each entry anew.
    template <class CopyOf>
    void replaceTables(CopyOf&& copyOf) {
        for (auto& [key, item] : entries_)
            if (item.isTable()) item = copyOf(item);
        restamp();
    }

    // Stamped anew at every change of the entries, with a stamp no other
    // change had: two tables with one stamp hold the same entries (a copy
    // keeps the stamp of its source). The entries' own tables have theirs.
    std::uint64_t stamp() const { return stamp_; }

    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }
    const Entries& entries() const { return entries_; }

private:
    void restamp() { stamp_ = freshStamp(); }
    static std::uint64_t freshStamp();

    Entries entries_;
    std::uint64_t stamp_ = freshStamp();
};
