/*
 * Keeps two process-wide maps behind one mutex: layout name to full path, and full path to parsed
 * JSON. The path that find gives is the key parsed takes. Both test their map under the lock,
 * touch the disk with it released, then lock again to store. prepareFolder fills the document map
 * ahead of time through parsed, but leaves the name map to find.
 */
#include "engine/layout_files.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/file_utils.h"

namespace engine::layout_files {

namespace {

using Document = std::shared_ptr<const nlohmann::json>;

struct Kept {
    std::mutex lock;
    std::uint64_t searchPaths = 0;  // the search paths the entries were found on
    std::unordered_map<std::string, std::string> found;  // name -> full path
    std::unordered_map<std::string, Document> documents;  // full path -> parsed file
    std::unordered_set<std::string> preparedFolders;

    // Holding the lock: drops what was found on other search paths.
    void followSearchPaths() {
        // The version number stands in for comparing the path lists. Documents are shared
        // pointers, so one a caller still holds outlives the clearing.
        const std::uint64_t current = FileUtils::getInstance().searchPathsVersion();
        if (current == searchPaths) return;
        found.clear();
        documents.clear();
        preparedFolders.clear();
        searchPaths = current;
    }
};

Kept& kept() {
    static Kept k;
    return k;
}

std::string lookUp(const std::string& name) {
    auto& fu = FileUtils::getInstance();
    // The order decides between files: for "menu" it tries "menu", "menu.json", "layouts/menu",
    // "layouts/menu.json", and the first hit wins.
    for (const std::string& candidate : {name, name + ".json", "layouts/" + name, "layouts/" + name + ".json"}) {
        std::string full = fu.fullPathForFilename(candidate);
        if (!full.empty()) return full;
    }
    return "";
}

Document parse(const std::string& fullPath, Fault& fault) {
    auto text = FileUtils::getInstance().getStringFromFile(fullPath);
    if (!text) {
        fault = Fault::Unreadable;
        return nullptr;
    }
    // With false as the last argument the parser throws nothing on bad text and returns a
    // discarded value, tested next.
    auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(*text, nullptr, false));
    if (doc->is_discarded()) {
        fault = Fault::NotJson;
        return nullptr;
    }
    return doc;
}

}  // namespace

std::string find(const std::string& name) {
    Kept& k = kept();
    {
        std::lock_guard guard(k.lock);
        k.followSearchPaths();
        auto it = k.found.find(name);
        if (it != k.found.end()) return it->second;
    }
    std::string full = lookUp(name);
    if (full.empty()) return full;
    std::lock_guard guard(k.lock);
    k.followSearchPaths();
    k.found.emplace(name, full);
    return full;
}

Document parsed(const std::string& fullPath, Fault& fault) {
    fault = Fault::None;
    Kept& k = kept();
    {
        std::lock_guard guard(k.lock);
        k.followSearchPaths();
        auto it = k.documents.find(fullPath);
        if (it != k.documents.end()) return it->second;
    }
    Document doc = parse(fullPath, fault);
    if (!doc) return nullptr;
    std::lock_guard guard(k.lock);
    k.followSearchPaths();
    // Two threads may parse the same file at once; emplace keeps the first document stored and
    // both get that one.
    return k.documents.emplace(fullPath, std::move(doc)).first->second;
}

void prepareFolder(const std::string& folder) {
    Kept& k = kept();
    {
        std::lock_guard guard(k.lock);
        k.followSearchPaths();
        // The folder is marked before it is scanned, so a second caller returns at once, perhaps
        // while the first is still parsing. The lock must end with this block, as parsed takes the
        // same non-recursive mutex.
        if (!k.preparedFolders.insert(folder).second) return;
    }
    for (const std::string& base : FileUtils::getInstance().getSearchPaths()) {
        std::error_code ec;
        // A search path without this folder sets ec, which skips the loop and moves on to the next
        // path.
        for (std::filesystem::directory_iterator it(std::filesystem::path(base) / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            // The copy a read finds first, so the read gets the kept document.
            const std::string full =
                FileUtils::getInstance().fullPathForFilename(folder + "/" + it->path().filename().string());
            Fault fault;
            if (!full.empty()) parsed(full, fault);
        }
    }
}

void forget() {
    Kept& k = kept();
    std::lock_guard guard(k.lock);
    k.found.clear();
    k.documents.clear();
    k.preparedFolders.clear();
}

}  // namespace engine::layout_files
