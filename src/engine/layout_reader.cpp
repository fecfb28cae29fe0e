#include "engine/layout.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>

#include "engine/action.h"
#include "engine/control.h"
#include "engine/layout_files.h"
#include "engine/layout_values.h"
#include "engine/log.h"
#include "engine/media_types.h"

namespace engine {

using nlohmann::json;
using namespace layout_values;

OutletName splitOutletName(std::string_view outletName) {
    auto at = outletName.rfind('@');
    if (at == std::string_view::npos) return {std::string(outletName), ""};
    return {std::string(outletName.substr(0, at)), std::string(outletName.substr(at + 1))};
}

namespace {

struct NodeType {
    NodeFactory factory;
    NodePropertySetter setter;
};

std::unordered_map<std::string, NodeType>& nodeTypes() {
    static std::unordered_map<std::string, NodeType> types = {
        {"Node", {[](const json&) { return Node::create(); }, {}}},
        {"Layer", {[](const json&) { return RefPtr<Node>(Layer::create()); }, {}}},
        {"Scene", {[](const json&) { return RefPtr<Node>(Scene::create()); }, {}}},
    };
    return types;
}

bool isStructuralKey(const std::string& key) {
    static const std::set<std::string> keys = {"type",   "name", "tag",      "z",         "children",
                                               "outlet", "callback", "file", "keyframes", "comment"};
    return keys.count(key) != 0;
}

}  // namespace

namespace {
// The drawable kinds join the registry before anything else touches it, so
// a later registration (a test's stand-in) still wins.
void ensureMediaTypes() {
    static bool started = false;
    if (started) return;
    started = true;
    registerMediaNodeTypes();
}
}  // namespace

void LayoutReader::registerNodeType(const std::string& typeName, NodeFactory factory, NodePropertySetter setter) {
    ensureMediaTypes();
    nodeTypes()[typeName] = {std::move(factory), std::move(setter)};
}

bool LayoutReader::isNodeTypeRegistered(const std::string& typeName) {
    ensureMediaTypes();
    return nodeTypes().count(typeName) != 0;
}

void LayoutReader::registerAnimatedProperty(const std::string& property, AnimatedPropertySetter setter) {
    ensureMediaTypes();
    LayoutAnimationManager::setAnimatedPropertySetter(property, std::move(setter));
}

struct LayoutReader::Context {
    LayoutDocument out;
    int depth = 0;  // node nesting, bounded so hostile files cannot exhaust the stack
    std::vector<std::string> openFiles;
    std::string file;  // document being read, for messages
};

namespace {
constexpr std::size_t kMaxNesting = 16;
constexpr int kMaxDepth = 200;

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    throw LayoutError("layout " + file + (path.empty() ? "" : " at " + path) + ": " + what);
}

int controlEventsFrom(const json& v, const std::string& file, const std::string& path) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) {
        static const std::unordered_map<std::string, int> names = {
            {"touchDown", ControlEvent::TOUCH_DOWN},         {"dragInside", ControlEvent::DRAG_INSIDE},
            {"dragOutside", ControlEvent::DRAG_OUTSIDE},     {"dragEnter", ControlEvent::DRAG_ENTER},
            {"dragExit", ControlEvent::DRAG_EXIT},           {"touchUpInside", ControlEvent::TOUCH_UP_INSIDE},
            {"touchUpOutside", ControlEvent::TOUCH_UP_OUTSIDE}, {"touchCancel", ControlEvent::TOUCH_CANCEL},
            {"valueChanged", ControlEvent::VALUE_CHANGED}};
        auto it = names.find(v.get<std::string>());
        if (it != names.end()) return it->second;
    }
    if (v.is_null()) return 0;
    fail(file, path, "bad control event " + v.dump());
}

int easingFrom(const json& v, const std::string& file, const std::string& path) {
    if (v.is_null()) return 0;
    static const std::unordered_map<std::string, int> names = {
        {"linear", 0}, {"instant", 1}, {"in", 2}, {"out", 3}, {"inout", 4}};
    if (v.is_string()) {
        auto it = names.find(v.get<std::string>());
        if (it != names.end()) return it->second;
    }
    fail(file, path, "bad easing " + v.dump());
}
}  // namespace

void LayoutReader::forgetParsedFiles() { layout_files::forget(); }

void LayoutReader::prepareFolder(const std::string& folder) { layout_files::prepareFolder(folder); }

LayoutDocument LayoutReader::readFile(const std::string& name) {
    ensureMediaTypes();
    Context ctx;
    std::string path = layout_files::find(name);
    if (path.empty()) throw LayoutError("layout " + name + ": file not found");
    layout_files::Fault fault;
    const std::shared_ptr<const json> doc = layout_files::parsed(path, fault);
    if (fault == layout_files::Fault::Unreadable) throw LayoutError("layout " + name + ": cannot read " + path);
    if (!doc) throw LayoutError("layout " + name + ": not valid JSON");
    ctx.openFiles.push_back(path);
    try {
        ctx.out.root = readDocument(*doc, name, ctx);
    } catch (const nlohmann::json::exception& e) {
        throw LayoutError("layout " + name + ": " + e.what());
    }
    return std::move(ctx.out);
}

LayoutDocument LayoutReader::readString(const std::string& text, const std::string& documentName) {
    ensureMediaTypes();
    Context ctx;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw LayoutError("layout " + documentName + ": not valid JSON");
    ctx.openFiles.push_back(documentName);
    try {
        ctx.out.root = readDocument(doc, documentName, ctx);
    } catch (const nlohmann::json::exception& e) {
        throw LayoutError("layout " + documentName + ": " + e.what());
    }
    return std::move(ctx.out);
}

RefPtr<Node> LayoutReader::readDocument(const json& doc, const std::string& documentName, Context& ctx) {
    if (!doc.is_object()) fail(documentName, "", "the document is not an object");
    std::string outerFile = ctx.file;
    ctx.file = documentName;
    RefPtr<LayoutAnimationManager> manager = makeRef<LayoutAnimationManager>();
    const json& controller = doc.contains("controller") ? doc["controller"] : json("");
    if (!controller.is_string()) fail(documentName, "controller", "must be a string");
    manager->setControllerName(controller.get<std::string>());
    const json autoPlay = doc.value("autoPlay", json(-1));
    if (!autoPlay.is_number_integer()) fail(documentName, "autoPlay", "must be a sequence id");
    manager->setAutoPlaySequenceId(autoPlay.get<int>());

    if (doc.contains("sequences")) {
        const json& seqs = doc["sequences"];
        if (!seqs.is_array()) fail(documentName, "sequences", "must be a list");
        for (std::size_t i = 0; i < seqs.size(); ++i) {
            const json& s = seqs[i];
            std::string where = "sequences[" + std::to_string(i) + "]";
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) fail(documentName, where, "needs a name");
            LayoutAnimationManager::Sequence seq;
            seq.name = s["name"].get<std::string>();
            if (manager->findSequence(seq.name)) fail(documentName, where, "duplicate sequence " + seq.name);
            const json id = s.value("id", json(static_cast<int>(i)));
            if (!id.is_number_integer()) fail(documentName, where, "id must be an integer");
            seq.id = id.get<int>();
            seq.duration = std::max(0.0f, number(s.value("duration", json(0))));
            if (s.contains("callbacks")) {
                for (const json& c : s["callbacks"]) {
                    if (!c.is_object() || !c.contains("name") || !c["name"].is_string() ||
                        !c.value("time", json()).is_number()) {
                        fail(documentName, where, "a call-back needs a time and a name");
                    }
                    seq.callbacks.push_back({toFloat(c["time"]), c["name"].get<std::string>()});
                }
            }
            std::stable_sort(seq.callbacks.begin(), seq.callbacks.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            if (!seq.callbacks.empty()) seq.duration = std::max(seq.duration, seq.callbacks.back().time);
            manager->addSequence(std::move(seq));
        }
    }
    if (!doc.contains("root")) fail(documentName, "", "no root node");
    RefPtr<Node> root = readNode(doc["root"], "root", ctx, *manager);
    manager->setRootNode(root);
    ctx.out.animationManagers.push_back({root, manager});
    ctx.file = outerFile;
    return root;
}

RefPtr<Node> LayoutReader::readNode(const json& spec, const std::string& path, Context& ctx,
                                    LayoutAnimationManager& manager) {
    const std::string file = ctx.file;
    if (!spec.is_object()) fail(file, path, "a node must be an object");
    if (ctx.depth >= kMaxDepth) fail(file, path, "nodes nested too deep");
    struct DepthGuard {
        int& d;
        explicit DepthGuard(int& depth) : d(depth) { ++d; }
        ~DepthGuard() { --d; }
    } depthGuard(ctx.depth);
    std::string type = spec.value("type", std::string("Node"));
    RefPtr<Node> node;
    NodePropertySetter setter;
    if (type == "Layout") {
        if (!spec.contains("file") || !spec["file"].is_string()) fail(file, path, "a nested layout needs a file");
        std::string name = spec["file"].get<std::string>();
        std::string full = layout_files::find(name);
        if (full.empty()) fail(file, path, "nested layout " + name + " not found");
        if (std::find(ctx.openFiles.begin(), ctx.openFiles.end(), full) != ctx.openFiles.end()) {
            fail(file, path, "nested layout " + name + " includes itself");
        }
        if (ctx.openFiles.size() >= kMaxNesting) fail(file, path, "layouts nested too deep");
        layout_files::Fault fault;
        const std::shared_ptr<const json> doc = layout_files::parsed(full, fault);
        if (fault == layout_files::Fault::Unreadable) fail(file, path, "cannot read nested layout " + name);
        if (!doc) fail(name, "", "not valid JSON");
        ctx.openFiles.push_back(full);
        node = readDocument(*doc, name, ctx);
        ctx.openFiles.pop_back();
        if (spec.contains("children")) log("layout " + file + " at " + path + ": children of a nested layout are ignored");
    } else {
        auto it = nodeTypes().find(type);
        if (it == nodeTypes().end()) fail(file, path, "unknown node type " + type);
        try {
            node = it->second.factory(spec);
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& e) {
            fail(file, path, e.what());
        }
        if (!node) fail(file, path, "could not create a " + type);
        setter = it->second.setter;
    }

    for (const auto& [key, value] : spec.items()) {
        if (isStructuralKey(key)) continue;
        bool done = false;
        if (setter) {
            try {
                done = setter(*node, key, value);
            } catch (const std::exception& e) {
                fail(file, path, key + ": " + e.what());
            }
        }
        if (!done && isCoreKey(key)) {
            if (!applyCoreProperty(*node, key, value)) fail(file, path, "bad value for " + key + ": " + value.dump());
            done = true;
        }
        if (!done) log("layout " + file + " at " + path + ": unknown property '" + key + "' for " + type);
    }
    if (spec.contains("name")) {
        if (!spec["name"].is_string()) fail(file, path, "name must be a string");
        node->setName(spec["name"].get<std::string>());
    }
    if (spec.contains("tag")) {
        if (!spec["tag"].is_number_integer()) fail(file, path, "tag must be an integer");
        node->setTag(spec["tag"].get<int>());
    }
    if (spec.contains("z")) {
        if (!spec["z"].is_number_integer()) fail(file, path, "z must be an integer");
        node->setLocalZOrder(spec["z"].get<int>());
    }

    auto targetIsDocument = [&](const json& entry, const char* what) {
        std::string target = entry.is_object() ? entry.value("target", std::string("owner")) : "owner";
        if (target != "owner" && target != "document") fail(file, path, std::string(what) + " target must be owner or document");
        return target == "document";
    };
    if (spec.contains("outlet")) {
        const json& o = spec["outlet"];
        const json& nameValue = o.is_object() ? o.value("name", json()) : o;
        if (!nameValue.is_string()) fail(file, path, "an outlet needs a name");
        LayoutOutlet outlet{nameValue.get<std::string>(), node};
        if (targetIsDocument(o, "outlet")) {
            manager.addDocumentOutlet(std::move(outlet));
        } else {
            ctx.out.ownerOutlets.push_back(std::move(outlet));
        }
    }
    if (spec.contains("callback")) {
        const json& c = spec["callback"];
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) fail(file, path, "a callback needs a name");
        LayoutCallback cb{c["name"].get<std::string>(), node, controlEventsFrom(c.value("event", json()), file, path)};
        if (targetIsDocument(c, "callback")) {
            manager.addDocumentCallback(std::move(cb));
        } else {
            ctx.out.ownerCallbacks.push_back(std::move(cb));
        }
    }
    if (spec.contains("keyframes")) {
        const json& kf = spec["keyframes"];
        if (!kf.is_object()) fail(file, path, "keyframes must map sequence names to properties");
        for (const auto& [seqName, props] : kf.items()) {
            auto* seq = manager.findSequenceForEdit(seqName);
            if (!seq) fail(file, path, "keyframes for unknown sequence " + seqName);
            if (!props.is_object()) fail(file, path, "keyframes of " + seqName + " must map properties to lists");
            for (const auto& [prop, frames] : props.items()) {
                std::string where = path + ".keyframes." + seqName + "." + prop;
                if (!frames.is_array() || frames.empty()) fail(file, where, "needs a list of keyframes");
                LayoutAnimationManager::Track track{node, prop, {}};
                for (const json& f : frames) {
                    if (!f.is_object() || !f.value("time", json()).is_number() || !f.contains("value")) {
                        fail(file, where, "a keyframe needs a time and a value");
                    }
                    LayoutAnimationManager::Keyframe k;
                    k.time = std::max(0.0f, toFloat(f["time"]));
                    k.value = f["value"];
                    k.easing = easingFrom(f.value("easing", json()), file, where);
                    k.rate = number(f.value("rate", json(2)), 2);
                    track.keyframes.push_back(std::move(k));
                }
                std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                                 [](const auto& a, const auto& b) { return a.time < b.time; });
                seq->duration = std::max(seq->duration, track.keyframes.back().time);
                seq->tracks.push_back(std::move(track));
            }
        }
    }

    if (type != "Layout" && spec.contains("children")) {
        const json& children = spec["children"];
        if (!children.is_array()) fail(file, path, "children must be a list");
        for (std::size_t i = 0; i < children.size(); ++i) {
            RefPtr<Node> child = readNode(children[i], path + ".children[" + std::to_string(i) + "]", ctx, manager);
            node->addChild(child, child->getLocalZOrder(), child->getTag());
        }
    }
    return node;
}

}  // namespace engine
