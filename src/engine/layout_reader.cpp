/*
 * Reads layouts by file name or from a string and hands them to compileLayout and buildLayout. It
 * also keeps the registry of node types, which the compiler asks through findLayoutNodeType, and a
 * counter that rises with each registration. readFile keeps one plan per name and reuses it while
 * the parsed document and that counter are unchanged; readString compiles anew each time.
 */
#include "engine/layout.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/layout_files.h"
#include "engine/layout_plan.h"
#include "engine/media_types.h"

namespace engine {

using nlohmann::json;

// Splits at the last '@': "a@b@c" gives "a@b" and "c". Without one the second part is empty.
OutletName splitOutletName(std::string_view outletName) {
    auto at = outletName.rfind('@');
    if (at == std::string_view::npos) return {std::string(outletName), ""};
    return {std::string(outletName.substr(0, at)), std::string(outletName.substr(at + 1))};
}

namespace {

std::unordered_map<std::string, LayoutNodeType>& nodeTypes() {
    static std::unordered_map<std::string, LayoutNodeType> types = {
        {"Node", {[](const json&) { return Node::create(); }, {}}},
        {"Layer", {[](const json&) { return RefPtr<Node>(Layer::create()); }, {}}},
        {"Scene", {[](const json&) { return RefPtr<Node>(Scene::create()); }, {}}},
    };
    return types;
}

std::uint64_t& nodeTypesVersion() {
    static std::uint64_t version = 0;
    return version;
}

// The drawable kinds join the registry before anything else touches it, so
// a later registration (a test's stand-in) still wins.
void ensureMediaTypes() {
    static bool started = false;
    if (started) return;
    // Raised before the call, because registerNodeType comes here first and would otherwise start
    // the registration again.
    started = true;
    registerMediaNodeTypes();
}

}  // namespace

void LayoutReader::registerNodeType(const std::string& typeName, NodeFactory factory, NodePropertySetter setter) {
    ensureMediaTypes();
    nodeTypes()[typeName] = {std::move(factory), std::move(setter)};
    ++nodeTypesVersion();
}

// Does not bring in the media types itself; readFile and readString do so before they compile. The
// pointer stays good when other types are added, as an unordered_map does not move its elements.
const LayoutNodeType* findLayoutNodeType(const std::string& typeName) {
    auto it = nodeTypes().find(typeName);
    return it == nodeTypes().end() ? nullptr : &it->second;
}

std::uint64_t layoutNodeTypesVersion() { return nodeTypesVersion(); }

bool LayoutReader::isNodeTypeRegistered(const std::string& typeName) {
    ensureMediaTypes();
    return nodeTypes().count(typeName) != 0;
}

void LayoutReader::registerAnimatedProperty(const std::string& property, AnimatedPropertySetter setter) {
    ensureMediaTypes();
    LayoutAnimationManager::setAnimatedPropertySetter(property, std::move(setter));
}

namespace {

// The plan of each layout name, compiled at its first read; a file parsed
// again (other search paths) or a node type registered since is compiled again.
class KeptPlans {
public:
    std::shared_ptr<const LayoutPlan> planFor(const std::string& name, const std::string& fullPath,
                                              const std::shared_ptr<const json>& doc) {
        {
            std::lock_guard guard(lock_);
            auto it = plans_.find(name);
            // Comparing addresses is enough: the kept plan holds its document, so no newly parsed
            // one can have the same address.
            if (it != plans_.end() && compiledFrom(*it->second) == doc.get() &&
                compiledAgainst(*it->second) == layoutNodeTypesVersion())
                return it->second;
        }
        // Compiled outside the lock, so other names are not held up. Two threads may both compile
        // one name; each gets a whole plan and the later one stays in the map.
        std::shared_ptr<const LayoutPlan> plan = compileLayout(doc, name, fullPath);
        std::lock_guard guard(lock_);
        plans_.insert_or_assign(name, plan);
        return plan;
    }
    void forget() {
        std::lock_guard guard(lock_);
        plans_.clear();
    }

private:
    std::mutex lock_;
    std::unordered_map<std::string, std::shared_ptr<const LayoutPlan>> plans_;
};

KeptPlans& keptPlans() {
    static KeptPlans plans;
    return plans;
}

}  // namespace

void LayoutReader::forgetParsedFiles() {
    // Plans go as well, because each holds on to the documents it was compiled from.
    keptPlans().forget();
    layout_files::forget();
}

void LayoutReader::prepareFolder(const std::string& folder) { layout_files::prepareFolder(folder); }

LayoutDocument LayoutReader::readFile(const std::string& name) {
    ensureMediaTypes();
    std::string path = layout_files::find(name);
    if (path.empty()) throw LayoutError("layout " + name + ": file not found");
    layout_files::Fault fault;
    const std::shared_ptr<const json> doc = layout_files::parsed(path, fault);
    if (fault == layout_files::Fault::Unreadable) throw LayoutError("layout " + name + ": cannot read " + path);
    if (!doc) throw LayoutError("layout " + name + ": not valid JSON");
    return buildLayout(*keptPlans().planFor(name, path, doc));
}

LayoutDocument LayoutReader::readString(const std::string& text, const std::string& documentName) {
    ensureMediaTypes();
    auto doc = std::make_shared<json>(json::parse(text, nullptr, false));
    if (doc->is_discarded()) throw LayoutError("layout " + documentName + ": not valid JSON");
    // The name also stands in for the path of the open file, since a string has none.
    return buildLayout(*compileLayout(doc, documentName, documentName));
}

}  // namespace engine
