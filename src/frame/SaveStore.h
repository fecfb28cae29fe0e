#pragma once
// The save store: one enciphered record per file in the writable directory,
// plus the table functions the stores and the board share.

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/Value.h"

// The app's writable directory, ending with a separator. Start-up sets it.
extern std::string GV_docPath;

// Sets GV_docPath, adding the trailing separator when it is missing.
void GF_setDocPath(std::string_view directory);

// A path that is absolute or holds a separator is used as it is; a bare
// name is looked up in GV_docPath.
std::string GF_resolveSavePath(std::string_view path);

// A write's temporary file is the target's name, this infix and a tail of
// kTemporaryTailLength characters.
inline constexpr std::string_view kTemporaryInfix = ".tmp";
inline constexpr std::size_t kTemporaryTailLength = 6;

// Writes the record, enciphered, replacing the file atomically (temporary
// file, sync, rename) through SaveWriter. The table name is not used.
// Returns false and leaves the old file untouched when the record cannot be
// written (an object, a non-finite number), when the reader would refuse
// what would be written (a file over 1 MiB, text that does not read back)
// or the file system fails; the failure is logged. With the writer thread
// on, the file system's part comes later: true then means queued.
bool GF_saveTableToFile(const Value& record, std::string_view tableName, std::string_view filePath);

// What reading the file back gives once `record` is saved with
// GF_saveTableToFile: a copy, or nil when that save would be refused.
Value GF_recordAsSaved(const Value& record);

// Reads a record back, after every queued write. Nil when the file is missing, empty, over 1 MiB,
// fails to decipher or does not parse. A file that holds `tableName` as a
// run of bytes is read as an older plain (not enciphered) file.
Value GF_getTableFromFile(std::string_view filePath, std::string_view tableName);

// True when the file can be opened for reading.
bool GF_file_exists(std::string_view path);

// Deep copy of every reachable table (keys included), keeping className;
// shared tables and cycles are reproduced. Non-table values are shared.
Value clone(const Value& value);

// Deep copy of a tree as plain data (no className); nil when the value is
// not a table. A table reached twice is copied twice.
Value GF_simpleCopy(const Value& value);

// The number of entries of a table, whatever their keys; 0 for a non-table.
std::size_t GF_getTableLength(const Value& table);
