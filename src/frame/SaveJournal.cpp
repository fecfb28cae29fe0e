#include "frame/SaveJournal.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>

#include "frame/Console.h"
#include "frame/RecordText.h"
#include "frame/SaveCipher.h"
#include "frame/SaveFile.h"

namespace SaveJournal {
namespace fs = std::filesystem;

namespace {

// Room for every save file at its own limit.
constexpr std::size_t kMaxJournalBytes = 16u << 20;

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name != kName &&
           name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// Nothing when the journal is not whole or names anything outside its folder.
std::optional<std::vector<FileBytes>> decode(const std::string& folder, const std::string& bytes) {
    std::optional<std::string> text = saveCipherDecrypt(bytes);
    if (!text) return std::nullopt;
    const Value entries = readRecordText(*text);
    if (!entries.isTable()) return std::nullopt;
    std::vector<FileBytes> files;
    for (std::size_t i = 1; i <= entries.tableRef().length(); ++i) {
        const Value& e = entries[i];
        if (!e["name"].isString() || !e["bytes"].isString() || !isPlainName(e["name"].string())) return std::nullopt;
        files.push_back({(fs::path(folder) / e["name"].string()).string(), e["bytes"].string()});
    }
    if (files.empty() || files.size() != entries.tableRef().size()) return std::nullopt;
    return files;
}

// Replaces each file, then makes the renames durable; the failures, said.
bool apply(const std::vector<FileBytes>& files) {
    bool ok = true;
    for (const FileBytes& f : files) {
        std::string why;
        if (SaveFile::replaceAtomically(f.path, f.bytes, why, false)) continue;
        GF_consoleLine("save failed " + f.path + ": " + why + "; the old file is kept");
        ok = false;
    }
    SaveFile::syncFolderOf(files.front().path);
    return ok;
}

// What stands where the journal puts a file and is not a file (a folder
// would refuse the rename, and half the unit would land) goes aside first,
// as the store's own read would set it aside.
void clearTheWayFor(const std::vector<FileBytes>& files) {
    for (const FileBytes& f : files) {
        if (SaveFile::kindAt(f.path) != SaveFile::Kind::Other) continue;
        const std::string what = SaveFile::describeKind(f.path);
        const std::string aside = SaveFile::keepAside(f.path);
        GF_consoleLine("save file " + f.path + " is " + what + ", not a save file; " +
                       (aside.empty() ? "could not be moved aside" : "kept as " + aside));
    }
}

// Not synced: the next write in the folder syncs it with its own rename, and
// until then a journal that a power cut brought back holds the newest records.
void removeJournal(const std::string& journal) { ::unlink(journal.c_str()); }

bool writeFolderUnit(const std::string& folder, const std::vector<FileBytes>& files) {
    if (files.size() == 1) {
        std::string why;
        if (SaveFile::replaceAtomically(files.front().path, files.front().bytes, why)) return true;
        GF_consoleLine("save failed " + files.front().path + ": " + why + "; the old file is kept");
        return false;
    }
    const std::string journal = pathIn(folder);
    std::string why;
    if (!SaveFile::replaceAtomically(journal, journalFor(files), why)) {
        std::string names;
        for (const FileBytes& f : files) names += " " + f.path;
        GF_consoleLine("save failed " + journal + ": " + why + "; the old files are kept:" + names);
        return false;
    }
    // Committed. A file that fails now keeps its old bytes (said above); the
    // journal goes anyway, or a later start-up would write its records over
    // newer ones.
    const bool ok = apply(files);
    removeJournal(journal);
    return ok;
}

}  // namespace

std::string pathIn(const std::string& folder) { return (fs::path(folder) / kName).string(); }

// The journal names each file within its own folder, so that a folder moved
// as a whole still finishes its unit.
std::string journalFor(const std::vector<FileBytes>& files) {
    Value entries = Value::table();
    std::size_t n = 0;
    for (const FileBytes& f : files) entries.set(++n, Value::table({{"name", nameOf(f.path)}, {"bytes", f.bytes}}));
    return saveCipherEncrypt(writeRecordText(entries));
}

bool writeUnit(const std::vector<FileBytes>& files) {
    std::map<std::string, std::vector<FileBytes>> byFolder;
    for (const FileBytes& f : files) byFolder[folderOf(f.path)].push_back(f);
    bool ok = true;
    for (const auto& [folder, group] : byFolder) ok = writeFolderUnit(folder, group) && ok;
    return ok;
}

void recover(const std::string& folder) {
    const std::string journal = pathIn(folder);
    SaveFile::clearStaleTemporaries(journal);
    const SaveFile::Kind kind = SaveFile::kindAt(journal);
    if (kind == SaveFile::Kind::Missing) return;
    std::optional<std::vector<FileBytes>> files;
    if (kind == SaveFile::Kind::Regular)
        if (std::optional<std::string> bytes = SaveFile::readRegular(journal, kMaxJournalBytes))
            files = decode(folder, *bytes);
    if (files) {
        clearTheWayFor(*files);
        if (apply(*files)) {
            GF_consoleLine("save journal " + journal + ": finished the last action's saves");
            removeJournal(journal);
            return;
        }
    }
    const std::string what = kind == SaveFile::Kind::Regular ? (files ? "could not be applied" : "does not read")
                                                             : "is " + SaveFile::describeKind(journal);
    // Set aside rather than left: a later start would write it over newer saves.
    const std::string aside = SaveFile::keepAside(journal);
    GF_consoleLine("save journal " + journal + " " + what + "; " +
                   (aside.empty() ? "could not be moved aside" : "kept as " + aside) +
                   (files ? ", the files it could not write keep their old bytes" : ", the save files stay as they are"));
}

}  // namespace SaveJournal
