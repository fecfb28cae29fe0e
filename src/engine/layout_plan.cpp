/*
 * Turns a layout's JSON into a LayoutPlan, and a plan into nodes. Compiler walks the document
 * once, node by node and into nested layouts, checks the format and leaves a tree of NodePlans
 * whose properties point into the JSON the plan keeps. buildLayout then walks that tree through
 * buildDocument and buildNode, which call each other for nested layouts. Each document gets its
 * own animation manager, while one LayoutDocument gathers the owner's bindings and the managers of
 * the whole layout.
 */
#include "engine/layout_plan.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/action.h"
#include "engine/control.h"
#include "engine/layout_files.h"
#include "engine/layout_track.h"
#include "engine/layout_values.h"
#include "engine/log.h"

namespace engine {

using nlohmann::json;
using namespace layout_values;

namespace {

// Counts the open files with the outermost one among them, so at most 15 nested layouts can be
// open below it.
constexpr std::size_t kMaxNesting = 16;
// Counts node levels across nested layouts too, as depth_ runs on from the including node into the
// nested root.
constexpr int kMaxDepth = 200;

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    throw LayoutError("layout " + file + (path.empty() ? "" : " at " + path) + ": " + what);
}

// Any other key of a node becomes a Property. A key that node() reads itself must be listed here
// too, or the build would also offer it to the setter. The factory still sees these keys, since it
// gets the whole spec.
bool isStructuralKey(const std::string& key) {
    static const std::set<std::string> keys = {"type",   "name", "tag",      "z",         "children",
                                               "outlet", "callback", "file", "keyframes", "comment"};
    return keys.count(key) != 0;
}

// An integer is taken as it stands, a string must be one of the names below, and null, which is
// how an absent "event" arrives, gives 0.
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

// The codes are what TrackPlan tests: 1 holds a value until the next keyframe, 2 to 4 pick a
// curve, and 0, also given for an absent "easing", runs straight. Both places must change
// together.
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

// An outlet or a call-back of a node, for its owner or its document's controller.
struct Binding {
    std::string name;
    int controlEvents = 0;
    bool toDocument = false;
};

// A property the node type's setter or the core applies, as the file gives it.
struct Property {
    // Both pointers lead into a document held by LayoutPlan::documents, so a Property must not
    // outlive its plan, and the JSON must not change under it.
    const std::string* key;
    const json* value;
    bool core;
};

struct Track {
    // The index in DocumentPlan::sequences, not the sequence's id. It fits the manager as well
    // because buildDocument adds the sequences in that same order.
    std::size_t sequence;
    std::shared_ptr<const TrackPlan> plan;
};

struct DocumentPlan;

struct NodePlan {
    std::string file, path, type;  // for messages
    // A copy, so a type registered again later does not change this plan. A nested layout leaves
    // it empty, so only core properties can be applied to its root.
    LayoutNodeType nodeType;       // a registered type
    const json* spec = nullptr;    // what its factory reads
    std::unique_ptr<DocumentPlan> nested;  // a nested layout
    bool nestedChildrenIgnored = false;
    std::vector<Property> properties;
    std::optional<std::string> name;
    std::optional<int> tag, z;
    std::optional<Binding> outlet, callback;
    std::vector<Track> tracks;
    std::vector<NodePlan> children;
};

struct DocumentPlan {
    std::string controller;
    int autoPlay = -1;
    std::vector<LayoutAnimationManager::Sequence> sequences;  // their tracks are the nodes'
    NodePlan root;
};

}  // namespace

class LayoutPlan {
public:
    std::string name;  // for messages
    // The top document comes first, which compiledFrom relies on; nested ones follow as they are
    // met, one entry for each inclusion.
    std::vector<std::shared_ptr<const json>> documents;  // the plan points into them
    DocumentPlan top;
    std::uint64_t nodeTypes = 0;
};

namespace {

// Holds the state of one walk: file_, sequences_ and depth_ follow the node being compiled,
// openFiles_ the chain of documents around it. A fault abandons the whole walk with its
// half-filled plan.
class Compiler {
public:
    explicit Compiler(LayoutPlan& plan) : plan_(plan) {}

    void document(const json& doc, const std::string& documentName, DocumentPlan& out) {
        if (!doc.is_object()) fail(documentName, "", "the document is not an object");
        const std::string outerFile = file_;
        file_ = documentName;
        const json& controller = doc.contains("controller") ? doc["controller"] : json("");
        if (!controller.is_string()) fail(documentName, "controller", "must be a string");
        out.controller = controller.get<std::string>();
        const json autoPlay = doc.value("autoPlay", json(-1));
        if (!autoPlay.is_number_integer()) fail(documentName, "autoPlay", "must be a sequence id");
        out.autoPlay = autoPlay.get<int>();
        if (doc.contains("sequences")) sequences(doc["sequences"], documentName, out.sequences);
        if (!doc.contains("root")) fail(documentName, "", "no root node");
        // Set after the sequences are read and before the root is compiled, because keyframes()
        // looks names up here and stores indices into this list.
        sequences_ = &out.sequences;
        node(doc["root"], "root", out.root);
        // Siblings that follow a nested layout belong to the outer document again, and node()
        // takes its file name from file_.
        file_ = outerFile;
    }

    void openFile(const std::string& path) { openFiles_.push_back(path); }

private:
    void sequences(const json& seqs, const std::string& documentName, std::vector<LayoutAnimationManager::Sequence>& out) {
        if (!seqs.is_array()) fail(documentName, "sequences", "must be a list");
        for (std::size_t i = 0; i < seqs.size(); ++i) {
            const json& s = seqs[i];
            std::string where = "sequences[" + std::to_string(i) + "]";
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) fail(documentName, where, "needs a name");
            LayoutAnimationManager::Sequence seq;
            seq.name = s["name"].get<std::string>();
            // Names must be unique, as keyframes() picks a sequence by name and takes the first
            // that fits.
            if (std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.name == seq.name; }))
                fail(documentName, where, "duplicate sequence " + seq.name);
            // Without an id a sequence gets its place in the list: the third one gets 2.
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
            // After the sort the last call-back has the latest time, so a duration of 1 with a
            // call-back at 2.5 becomes 2.5. Keyframes may lengthen it again later.
            if (!seq.callbacks.empty()) seq.duration = std::max(seq.duration, seq.callbacks.back().time);
            out.push_back(std::move(seq));
        }
    }

    void node(const json& spec, const std::string& path, NodePlan& out) {
        const std::string file = file_;
        out.file = file;
        out.path = path;
        if (!spec.is_object()) fail(file, path, "a node must be an object");
        if (depth_ >= kMaxDepth) fail(file, path, "nodes nested too deep");
        // Lowers the depth on each way out, a thrown fault included.
        struct DepthGuard {
            int& d;
            explicit DepthGuard(int& depth) : d(depth) { ++d; }
            ~DepthGuard() { --d; }
        } depthGuard(depth_);
        out.type = spec.value("type", std::string("Node"));
        const std::string& type = out.type;
        if (type == "Layout") {
            nested(spec, file, path, out);
        } else {
            const LayoutNodeType* found = findLayoutNodeType(type);
            if (!found) fail(file, path, "unknown node type " + type);
            out.nodeType = *found;
            out.spec = &spec;
        }
        // The plan keeps the keys and values where the document holds them.
        for (const auto& [key, value] : spec.get_ref<const json::object_t&>()) {
            if (isStructuralKey(key)) continue;
            // isCoreKey is asked once here, and the build only reads the flag. The keys come
            // sorted by name, since the json object is a std::map, so "position" is applied before
            // "scale" however the file orders them.
            out.properties.push_back({&key, &value, isCoreKey(key)});
        }
        if (spec.contains("name")) {
            if (!spec["name"].is_string()) fail(file, path, "name must be a string");
            out.name = spec["name"].get<std::string>();
        }
        if (spec.contains("tag")) {
            if (!spec["tag"].is_number_integer()) fail(file, path, "tag must be an integer");
            out.tag = spec["tag"].get<int>();
        }
        if (spec.contains("z")) {
            if (!spec["z"].is_number_integer()) fail(file, path, "z must be an integer");
            out.z = spec["z"].get<int>();
        }
        // An outlet written as a bare string goes to the owner; an object may say "owner" or
        // "document", and any other word is a fault.
        auto targetIsDocument = [&](const json& entry, const char* what) {
            std::string target = entry.is_object() ? entry.value("target", std::string("owner")) : "owner";
            if (target != "owner" && target != "document") fail(file, path, std::string(what) + " target must be owner or document");
            return target == "document";
        };
        if (spec.contains("outlet")) {
            const json& o = spec["outlet"];
            const json& nameValue = o.is_object() ? o.value("name", json()) : o;
            if (!nameValue.is_string()) fail(file, path, "an outlet needs a name");
            out.outlet = Binding{nameValue.get<std::string>(), 0, false};
            out.outlet->toDocument = targetIsDocument(o, "outlet");
        }
        if (spec.contains("callback")) {
            const json& c = spec["callback"];
            if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) fail(file, path, "a callback needs a name");
            out.callback = Binding{c["name"].get<std::string>(), controlEventsFrom(c.value("event", json()), file, path), false};
            out.callback->toDocument = targetIsDocument(c, "callback");
        }
        if (spec.contains("keyframes")) keyframes(spec["keyframes"], file, path, out);
        if (type != "Layout" && spec.contains("children")) {
            const json& children = spec["children"];
            if (!children.is_array()) fail(file, path, "children must be a list");
            // Sized once before the loop, so the reference each call fills is not moved by a
            // growing vector.
            out.children.resize(children.size());
            for (std::size_t i = 0; i < children.size(); ++i)
                node(children[i], path + ".children[" + std::to_string(i) + "]", out.children[i]);
        }
    }

    void nested(const json& spec, const std::string& file, const std::string& path, NodePlan& out) {
        if (!spec.contains("file") || !spec["file"].is_string()) fail(file, path, "a nested layout needs a file");
        std::string name = spec["file"].get<std::string>();
        std::string full = layout_files::find(name);
        if (full.empty()) fail(file, path, "nested layout " + name + " not found");
        // Only files still open count, so two siblings may use the same layout, while one that
        // leads back to itself, directly or through others, is refused.
        if (std::find(openFiles_.begin(), openFiles_.end(), full) != openFiles_.end()) {
            fail(file, path, "nested layout " + name + " includes itself");
        }
        if (openFiles_.size() >= kMaxNesting) fail(file, path, "layouts nested too deep");
        layout_files::Fault fault;
        std::shared_ptr<const json> doc = layout_files::parsed(full, fault);
        if (fault == layout_files::Fault::Unreadable) fail(file, path, "cannot read nested layout " + name);
        if (!doc) fail(name, "", "not valid JSON");
        // The plan must own this document, because the nested part points into it for as long as
        // the plan lives.
        plan_.documents.push_back(doc);
        openFiles_.push_back(full);
        out.nested = std::make_unique<DocumentPlan>();
        // document() turns sequences_ to the nested list. The including node's own keyframes are
        // compiled after this call and name sequences of the outer document, so the pointer has to
        // go back.
        std::vector<LayoutAnimationManager::Sequence>* outer = sequences_;
        document(*doc, name, *out.nested);
        sequences_ = outer;
        openFiles_.pop_back();
        out.nestedChildrenIgnored = spec.contains("children");
    }

    // Makes one track for each pair of sequence and property, its frames sorted by time as
    // TrackPlan needs them. An empty list is a fault, so keys.back() below is there.
    void keyframes(const json& kf, const std::string& file, const std::string& path, NodePlan& out) {
        if (!kf.is_object()) fail(file, path, "keyframes must map sequence names to properties");
        for (const auto& [seqName, props] : kf.items()) {
            const std::string& name = seqName;  // a lambda cannot take a binding in every compiler
            auto seq = std::find_if(sequences_->begin(), sequences_->end(), [&](const auto& s) { return s.name == name; });
            if (seq == sequences_->end()) fail(file, path, "keyframes for unknown sequence " + seqName);
            if (!props.is_object()) fail(file, path, "keyframes of " + seqName + " must map properties to lists");
            for (const auto& [prop, frames] : props.items()) {
                std::string where = path + ".keyframes." + seqName + "." + prop;
                if (!frames.is_array() || frames.empty()) fail(file, where, "needs a list of keyframes");
                std::vector<LayoutAnimationManager::Keyframe> keys;
                for (const json& f : frames) {
                    if (!f.is_object() || !f.value("time", json()).is_number() || !f.contains("value")) {
                        fail(file, where, "a keyframe needs a time and a value");
                    }
                    LayoutAnimationManager::Keyframe k;
                    k.time = std::max(0.0f, toFloat(f["time"]));
                    k.value = f["value"];
                    k.easing = easingFrom(f.value("easing", json()), file, where);
                    k.rate = number(f.value("rate", json(2)), 2);
                    keys.push_back(std::move(k));
                }
                // Two keyframes at one time keep their order in the file. That makes a jump: the
                // first ends the blend before it and the second counts from that time on.
                std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
                seq->duration = std::max(seq->duration, keys.back().time);
                out.tracks.push_back({static_cast<std::size_t>(seq - sequences_->begin()), TrackPlan::make(prop, keys)});
            }
        }
    }

    LayoutPlan& plan_;
    std::string file_;  // the document being compiled, for messages
    int depth_ = 0;     // node nesting, bounded so hostile files cannot exhaust the stack
    std::vector<std::string> openFiles_;
    std::vector<LayoutAnimationManager::Sequence>* sequences_ = nullptr;  // of the document being compiled
};

RefPtr<Node> buildDocument(const DocumentPlan& d, LayoutDocument& out);

// Makes one node with everything below it. The LayoutDocument gathers over the whole layout, while
// the manager belongs to the document the node is written in, so a nested layout's tracks go to
// its own manager.
RefPtr<Node> buildNode(const NodePlan& p, LayoutDocument& out, LayoutAnimationManager& manager) {
    RefPtr<Node> node;
    if (p.nested) {
        // The nested root itself becomes this node, so the properties, name, tag and z of the
        // including node are laid over those from its own document.
        node = buildDocument(*p.nested, out);
        if (p.nestedChildrenIgnored) log("layout " + p.file + " at " + p.path + ": children of a nested layout are ignored");
    } else {
        try {
            node = p.nodeType.factory(*p.spec);
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& e) {
            fail(p.file, p.path, e.what());
        }
        if (!node) fail(p.file, p.path, "could not create a " + p.type);
    }
    for (const Property& prop : p.properties) {
        bool done = false;
        // The type's setter comes first even for core keys and may take one over. When it returns
        // false, a core key falls through to applyCoreProperty, and any other key is only logged,
        // without stopping the build.
        if (p.nodeType.setter) {
            try {
                done = p.nodeType.setter(*node, *prop.key, *prop.value);
            } catch (const std::exception& e) {
                fail(p.file, p.path, *prop.key + ": " + e.what());
            }
        }
        if (!done && prop.core) {
            if (!applyCoreProperty(*node, *prop.key, *prop.value))
                fail(p.file, p.path, "bad value for " + *prop.key + ": " + prop.value->dump());
            done = true;
        }
        if (!done) log("layout " + p.file + " at " + p.path + ": unknown property '" + *prop.key + "' for " + p.type);
    }
    // Set after the properties, so these win over a name, tag or z that a setter gave.
    if (p.name) node->setName(*p.name);
    if (p.tag) node->setTag(*p.tag);
    if (p.z) node->setLocalZOrder(*p.z);
    if (p.outlet) {
        LayoutOutlet outlet{p.outlet->name, node};
        // Owner bindings of nested layouts join the one list of the whole layout; document
        // bindings stay with the document that declares them.
        if (p.outlet->toDocument)
            manager.addDocumentOutlet(std::move(outlet));
        else
            out.ownerOutlets.push_back(std::move(outlet));
    }
    if (p.callback) {
        LayoutCallback cb{p.callback->name, node, p.callback->controlEvents};
        if (p.callback->toDocument)
            manager.addDocumentCallback(std::move(cb));
        else
            out.ownerCallbacks.push_back(std::move(cb));
    }
    for (const Track& t : p.tracks) manager.sequenceAt(t.sequence).tracks.push_back({node, t.plan});
    for (const NodePlan& c : p.children) {
        // The child comes back with its own subtree in place. Its z and tag are read from the
        // node, as a property or a nested root may have set them.
        RefPtr<Node> child = buildNode(c, out, manager);
        node->addChild(child, child->getLocalZOrder(), child->getTag());
    }
    return node;
}

RefPtr<Node> buildDocument(const DocumentPlan& d, LayoutDocument& out) {
    RefPtr<LayoutAnimationManager> manager = makeRef<LayoutAnimationManager>();
    manager->setControllerName(d.controller);
    manager->setAutoPlaySequenceId(d.autoPlay);
    // The sequences must be in the manager before the nodes are built, since buildNode puts tracks
    // into them by index.
    for (const auto& seq : d.sequences) manager->addSequence(seq);
    RefPtr<Node> root = buildNode(d.root, out, *manager);
    manager->setRootNode(root);
    // Nested documents have added theirs during buildNode, so inner managers stand before outer
    // ones and the top one is last.
    out.animationManagers.push_back({root, manager});
    return root;
}

}  // namespace

std::shared_ptr<const LayoutPlan> compileLayout(std::shared_ptr<const json> doc, const std::string& documentName,
                                                const std::string& openFile) {
    auto plan = std::make_shared<LayoutPlan>();
    plan->name = documentName;
    // Read before compiling: a type registered meanwhile then makes the plan out of date, never
    // wrongly current.
    plan->nodeTypes = layoutNodeTypesVersion();
    plan->documents.push_back(doc);
    Compiler compiler(*plan);
    compiler.openFile(openFile);
    try {
        compiler.document(*doc, documentName, plan->top);
    } catch (const nlohmann::json::exception& e) {
        throw LayoutError("layout " + documentName + ": " + e.what());
    }
    return plan;
}

std::uint64_t compiledAgainst(const LayoutPlan& plan) { return plan.nodeTypes; }

const nlohmann::json* compiledFrom(const LayoutPlan& plan) { return plan.documents.front().get(); }

LayoutDocument buildLayout(const LayoutPlan& plan) {
    LayoutDocument out;
    try {
        out.root = buildDocument(plan.top, out);
    } catch (const nlohmann::json::exception& e) {
        // buildNode wraps what factories and setters throw; a json exception from
        // applyCoreProperty comes through to here and gets only the layout's name.
        throw LayoutError("layout " + plan.name + ": " + e.what());
    }
    return out;
}

}  // namespace engine
