#pragma once
// Several save files replaced as one unit. A player action that changes two
// stores must not reach the disk halfway: the unit's files are first written
// whole into the folder's journal (one atomic rename: the unit is then
// committed), then each file is replaced, then the journal is removed. A
// journal found at start-up belongs to a unit a kill cut short; reading it
// again finishes that unit.

#include <string>
#include <string_view>
#include <vector>

struct FileBytes {
    std::string path;
    std::string bytes;
};

namespace SaveJournal {

// The journal's name in a save folder.
inline constexpr std::string_view kName = "saves.journal";
std::string pathIn(const std::string& folder);

// The journal's bytes for these files of one folder.
std::string journalFor(const std::vector<FileBytes>& files);

// Writes the files so that after a kill at any instant each folder holds all
// of them or none. One file of a folder is just replaced atomically; several
// go through that folder's journal. A file that cannot be written keeps its
// old bytes and is said on the console, and the others still land (false).
bool writeUnit(const std::vector<FileBytes>& files);

// Finishes the unit a kill cut short in `folder`, if any: a whole journal is
// applied and removed; anything but a file where it puts one (a folder, a
// FIFO) is set aside first, as a damaged save file is. One that does not read
// back whole (or that is not a regular file) is kept aside the same way, with
// a console line, and the files stay as they are. Call before reading the
// folder's saves.
void recover(const std::string& folder);

}  // namespace SaveJournal
