#pragma once
// The save store: one enciphered record per file in the writable directory,
// plus the table functions the stores and the board share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frame/SaveJournal.h"
#include "frame/Value.h"

// The app's writable directory, ending with a separator. Start-up sets it.
extern std::string GV_docPath;

// Sets GV_docPath, adding the trailing separator when it is missing.
void GF_setDocPath(std::string_view directory);

// A path that is absolute or holds a separator is used as it is; a bare
// name is looked up in GV_docPath.
std::string GF_resolveSavePath(std::string_view path);

// Writes the record, enciphered, replacing the file atomically (temporary
// file, sync, rename) through SaveWriter. The table name is not used.
// Returns false and leaves the old file untouched when the record cannot be
// written (an object, a non-finite number), when the reader would refuse
// what would be written (a file over 1 MiB, text that does not read back)
// or the file system fails; the failure is logged. With the writer thread
// on, the file system's part comes later: true then means queued.
bool GF_saveTableToFile(const Value& record, std::string_view tableName, std::string_view filePath);

// Writes the records as one unit: after a kill at any instant the disk holds
// all of them or none (see SaveJournal). A record that cannot be written is
// left out with its old file kept and said on the console, as above; false
// then, or when the file system fails.
struct RecordToSave {
    std::string filePath;
    Value record;
};
bool GF_saveTablesAsOneUnit(const std::vector<RecordToSave>& records);
// The files GF_saveTablesAsOneUnit writes for `records`, whose paths are
// taken as they are (resolved already): those that can be written;
// `allEncoded` false when one cannot (the console says so). It reads nothing
// but the records, so it may run on the writer thread.
std::vector<FileBytes> GF_encodeRecords(const std::vector<RecordToSave>& records, bool& allEncoded);

// What reading the file back gives once `record` is saved with
// GF_saveTableToFile: a copy, or nil when that save would be refused.
Value GF_recordAsSaved(const Value& record);

// Reads a record back, after every queued write. Nil when the file is missing, empty, over 1 MiB,
// fails to decipher or does not parse. A file that holds `tableName` as a
// run of bytes is read as an older plain (not enciphered) file.
Value GF_getTableFromFile(std::string_view filePath, std::string_view tableName);

// True when a regular file can be opened for reading there.
bool GF_file_exists(std::string_view path);

// Deep copy of every reachable table (keys included), keeping className;
// shared tables and cycles are reproduced. Non-table values are shared.
Value clone(const Value& value);

// Deep copy of a tree as plain data (no className); nil when the value is
// not a table. A table reached twice is copied twice.
Value GF_simpleCopy(const Value& value);

// The number of entries of a table, whatever their keys; 0 for a non-table.
std::size_t GF_getTableLength(const Value& table);
