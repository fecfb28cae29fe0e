#pragma once
// The file system side of one save file: read it whole without ever opening
// what is not a regular file, replace it atomically, keep a damaged one aside.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace SaveFile {

// A write's temporary file is the target's name, this infix and a tail of
// kTemporaryTailLength characters.
inline constexpr std::string_view kTemporaryInfix = ".tmp";
inline constexpr std::size_t kTemporaryTailLength = 6;

enum class Kind { Missing, Regular, Other };
// What stands at the path, links followed; a link to nowhere is Other.
Kind kindAt(const std::string& path);
// "a FIFO", "a folder"... for the console.
std::string describeKind(const std::string& path);

// The bytes of a regular file of at most `limit` bytes; nothing when it is
// missing, not a regular file (never opened then: a FIFO would block), over
// the limit or unreadable.
std::optional<std::string> readRegular(const std::string& path, std::size_t limit);

// Replaces the file with `bytes`: a temporary file beside it, synced, then
// renamed over it; with `syncFolder`, the folder too, so that the rename
// itself survives a power cut. False and `why` when it fails; the old file
// is then untouched and no temporary file stays.
bool replaceAtomically(const std::string& path, std::string_view bytes, std::string& why, bool syncFolder = true);

// Makes renames and removals in the folder durable.
void syncFolderOf(const std::string& path);

// Renames what stands at the path to a free name with a ".bad" suffix
// (".bad", ".bad2"...); that name, or empty when it could not be moved.
std::string keepAside(const std::string& path);

// Removes the temporary files a write of `path` killed before its rename
// leaves behind; only this file's own names are touched.
void clearStaleTemporaries(const std::string& path);

}  // namespace SaveFile
