#include "data/SaveSlot.h"

#include <filesystem>
#include <system_error>

#include "frame/Console.h"
#include "frame/SaveStore.h"

namespace SaveSlot {

std::string pathFor(std::string_view baseName) {
    return GV_docPath + std::string(baseName) + std::string(kSuffix);
}

namespace {

std::string keepAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = path + ".bad";
    for (int n = 2; fs::exists(target); ++n) target = path + ".bad" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    return ec ? std::string() : target;
}

}  // namespace

ReadResult read(std::string_view baseName, std::string_view tableName) {
    const std::string path = pathFor(baseName);
    if (!GF_file_exists(path)) return {};
    Value record = GF_getTableFromFile(path, tableName);
    if (record.isTable()) return {record, ReadOutcome::Read};
    const std::string aside = keepAside(path);
    if (aside.empty())
        GF_consoleLine("save file " + path + " does not read and could not be moved aside; starting from defaults");
    else
        GF_consoleLine("save file " + path + " does not read; kept as " + aside + ", starting from defaults");
    return {Value(), ReadOutcome::KeptAside};
}

bool write(std::string_view baseName, std::string_view tableName, const Value& record) {
    const std::string path = pathFor(baseName);
    if (GF_saveTableToFile(record, tableName, path)) return true;
    GF_consoleLine("save file " + path + " could not be written");
    return false;
}

}  // namespace SaveSlot
