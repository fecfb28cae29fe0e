/*
 * Turns records into enciphered file bytes and back, and places bare file names under GV_docPath.
 * Saves share one encoding step that serialises the record, parses the result again, enciphers it
 * and checks its size before any file is touched; the bytes then go to SaveWriter. Loading waits
 * for queued writes, then tries the plain form when the table name appears in the bytes, and the
 * ciphertext otherwise. GV_docPath must be set before a bare name is resolved.
 */
#include "frame/SaveStore.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "frame/Console.h"
#include "frame/RecordText.h"
#include "frame/SaveCipher.h"
#include "frame/SaveFile.h"
#include "frame/SaveWriter.h"

std::string GV_docPath;

namespace {
// Applies to the bytes on disk for both saving and loading, so a file accepted by a save is not
// refused for its size by a load.
constexpr std::size_t kMaxSaveFileBytes = 1 << 20;
constexpr char kSeparator = std::filesystem::path::preferred_separator;

// "a.sav" is not qualified and goes under GV_docPath; "sub/a.sav" is, and so is relative to the
// working directory instead.
bool isQualified(std::string_view path) {
    return path.find('/') != std::string_view::npos || path.find(kSeparator) != std::string_view::npos ||
           std::filesystem::path(path).is_absolute();
}

}  // namespace

void GF_setDocPath(std::string_view directory) {
    GV_docPath = directory;
    // Resolving simply joins the two strings, so "/data" must become "/data/". The empty test
    // comes first because back() needs at least one character.
    if (GV_docPath.empty() || (GV_docPath.back() != '/' && GV_docPath.back() != kSeparator)) GV_docPath += kSeparator;
}

std::string GF_resolveSavePath(std::string_view path) {
    if (isQualified(path)) return std::string(path);
    return GV_docPath + std::string(path);
}

namespace {

struct EncodedRecord {
    std::string bytes;
    Value readBack;  // what reading the bytes gives
};

// Nothing, and `why`, when the record must not be written.
std::optional<EncodedRecord> encodeRecord(const Value& record, std::string& why) {
    std::string text;
    try {
        // Just RecordWriteError becomes a refusal with a reason; another exception passes through
        // to the caller.
        text = writeRecordText(record);
    } catch (const RecordWriteError& e) {
        why = e.what();
        return std::nullopt;
    }
    // What the reader would refuse must never replace a file it reads.
    std::string readError;
    Value readBack = readRecordText(text, &readError);
    if (readBack.isNil()) {
        why = "the record would not read back (" + readError + "); the old file is kept";
        return std::nullopt;
    }
    std::string bytes = saveCipherEncrypt(text);
    // Measured after enciphering, since the ciphertext is what the reader holds against its limit.
    if (bytes.size() > kMaxSaveFileBytes) {
        why = std::to_string(bytes.size()) + " bytes is over the save file limit; the old file is kept";
        return std::nullopt;
    }
    return EncodedRecord{std::move(bytes), std::move(readBack)};
}

}  // namespace

namespace {

// The file's bytes, or nothing (and the console line) when it must not be written.
std::optional<FileBytes> fileBytesOf(const Value& record, std::string path) {
    std::string why;
    std::optional<EncodedRecord> encoded = encodeRecord(record, why);
    if (!encoded) {
        GF_consoleLine("error_when_serialize " + path + ": " + why);
        return std::nullopt;
    }
    return FileBytes{std::move(path), std::move(encoded->bytes)};
}

}  // namespace

bool GF_saveTableToFile(const Value& record, std::string_view /*tableName*/, std::string_view filePath) {
    std::optional<FileBytes> file = fileBytesOf(record, GF_resolveSavePath(filePath));
    // A refused record stops here and never reaches the writer, so its old file stays.
    return file && SaveWriter::write(std::move(file->path), std::move(file->bytes));
}

// Sets `allEncoded` to false on a refusal but never to true, so the caller must start it at true.
// The other records are still encoded.
std::vector<FileBytes> GF_encodeRecords(const std::vector<RecordToSave>& records, bool& allEncoded) {
    std::vector<FileBytes> unit;
    for (const RecordToSave& r : records) {
        if (std::optional<FileBytes> file = fileBytesOf(r.record, r.filePath))
            unit.push_back(std::move(*file));
        else
            allEncoded = false;
    }
    return unit;
}

bool GF_saveTablesAsOneUnit(const std::vector<RecordToSave>& records) {
    std::vector<RecordToSave> resolved;
    // Resolved up front because GF_encodeRecords takes paths as they are.
    for (const RecordToSave& r : records) resolved.push_back({GF_resolveSavePath(r.filePath), r.record});
    bool allEncoded = true;
    std::vector<FileBytes> unit = GF_encodeRecords(resolved, allEncoded);
    // The write stands first so that it happens even after a refusal: with one of three records
    // refused, the other two are written and the result is false.
    return SaveWriter::write(std::move(unit)) && allEncoded;
}

Value GF_recordAsSaved(const Value& record) {
    std::string why;
    // Goes through the full encoding, cipher included, so the size limit refuses here exactly what
    // a save would refuse.
    std::optional<EncodedRecord> encoded = encodeRecord(record, why);
    return encoded ? std::move(encoded->readBack) : Value();
}

Value GF_getTableFromFile(std::string_view filePath, std::string_view tableName) {
    SaveWriter::waitForQueued();  // a write still queued must not be read past
    std::optional<std::string> bytes = SaveFile::readRegular(GF_resolveSavePath(filePath), kMaxSaveFileBytes);
    if (!bytes || bytes->empty()) return Value();
    // An empty table name is excluded because find would match it at position 0 in every file.
    if (!tableName.empty() && bytes->find(tableName) != std::string::npos) {
        std::size_t brace = bytes->find('{');
        if (brace != std::string::npos) {
            // Parsing starts at the first brace, which skips whatever precedes the table, such as
            // a name and an equals sign. A nil result falls through to decryption.
            Value plain = readRecordText(std::string_view(*bytes).substr(brace));
            if (!plain.isNil()) return plain;
        }
        // A ciphertext may hold the name by chance: try it as one.
    }
    std::optional<std::string> text = saveCipherDecrypt(*bytes);
    if (!text || text->empty()) return Value();
    return readRecordText(*text);
}

bool GF_file_exists(std::string_view path) {
    const std::string resolved = GF_resolveSavePath(path);
    // What is not a regular file is never opened: a FIFO would block.
    return SaveFile::kindAt(resolved) == SaveFile::Kind::Regular && ::access(resolved.c_str(), R_OK) == 0;
}
