#pragma once
// Layout files: our JSON format for node trees with outlets, control
// call-backs, nested documents and named keyframe sequences. See
// /work/notes/asset-formats.md ("Layout files") for the format.
//
// The reader builds the tree through a registry of node types (engine
// media registers Sprite, Label, ControlButton...). It binds nothing: the
// result lists what the file names, so the game's loader can bind by name.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/layout_animation_manager.h"
#include "engine/node.h"

namespace engine {

// An outlet name split at its last '@'; no '@' gives the whole name and "".
struct OutletName {
    std::string field;
    std::string type;
};
OutletName splitOutletName(std::string_view outletName);

struct LayoutManagerEntry {
    RefPtr<Node> node;  // the document's root
    RefPtr<LayoutAnimationManager> manager;
};

struct LayoutDocument {
    RefPtr<Node> root;
    std::vector<LayoutCallback> ownerCallbacks;
    std::vector<LayoutOutlet> ownerOutlets;
    // One per document read: nested documents first, in the order their
    // reading finished, the root document last.
    std::vector<LayoutManagerEntry> animationManagers;
};

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates a node of a registered type from its JSON object.
using NodeFactory = std::function<RefPtr<Node>(const nlohmann::json& spec)>;
// Sets one type-specific property; returns false when the key is not its.
using NodePropertySetter = std::function<bool(Node& node, const std::string& key, const nlohmann::json& value)>;

class LayoutReader {
public:
    // "Node", "Layer" and "Scene" are built in, the drawable kinds of
    // engine/media_types.h join at first use; a later registration wins.
    static void registerNodeType(const std::string& typeName, NodeFactory factory,
                                 NodePropertySetter setter = {});
    static bool isNodeTypeRegistered(const std::string& typeName);
    static void registerAnimatedProperty(const std::string& property, AnimatedPropertySetter setter);

    // Looks the file up through FileUtils as given, with ".json" added, and
    // under "layouts/" with and without ".json". Throws LayoutError naming
    // the file (and the node path) on any fault. A file is found and parsed
    // once (engine/layout_files.h) and compiled once (engine/layout_plan.h);
    // later reads build from the kept plan.
    LayoutDocument readFile(const std::string& name);
    // Drops every found file and kept document (benchmarks of the first read).
    static void forgetParsedFiles();
    // Parses and keeps every ".json" file of `folder` (looked up on the
    // search paths), once, so a first read builds at once. Files that do
    // not parse are left for their read to report.
    static void prepareFolder(const std::string& folder);
    // `documentName` names the text in errors.
    LayoutDocument readString(const std::string& text, const std::string& documentName);
};

}  // namespace engine
