#pragma once
// The text form of a record, as the save store enciphers it, and its reader.

#include <stdexcept>
#include <string>
#include <string_view>

#include "frame/Value.h"

// Raised when a value cannot be written (an object, a non-finite number,
// nesting too deep or a cycle).
struct RecordWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Deepest table nesting the writer produces and the reader accepts.
inline constexpr int kRecordMaxDepth = 64;

// General notation with 14 significant digits, independent of the locale:
// 5, -3, 0.5, 0.33333333333333, 1e+15.
std::string formatRecordNumber(double n);

// The record text of a value. Throws RecordWriteError.
std::string writeRecordText(const Value& value);

// Parses one value (current or older plain layout). Nil when the text is
// empty or does not parse; `error` then says why.
Value readRecordText(std::string_view text, std::string* error = nullptr);
