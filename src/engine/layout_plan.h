#pragma once
// A layout document compiled once into what building it takes: the format
// checked, nested documents taken in, keyframe tracks made ready to run and
// each node's properties picked out, so that building the same layout again
// walks the plan instead of the JSON. A build gives the same nodes, in the
// same order, as reading the JSON did, and reports the same faults.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/layout.h"

namespace engine {

class LayoutPlan;

// A registered node type as the reader has it (engine/layout.h).
struct LayoutNodeType {
    NodeFactory factory;
    NodePropertySetter setter;
};
// Null when no type of that name is registered.
const LayoutNodeType* findLayoutNodeType(const std::string& typeName);
// Goes up with each registration: a plan compiled before it is out of date.
std::uint64_t layoutNodeTypesVersion();

// Compiles `doc`, named `documentName` in messages and read from
// `openFile` (nested documents that lead back to it are refused). Throws
// LayoutError on any fault of the format.
std::shared_ptr<const LayoutPlan> compileLayout(std::shared_ptr<const nlohmann::json> doc,
                                                const std::string& documentName, const std::string& openFile);
// The node types the plan was compiled against.
std::uint64_t compiledAgainst(const LayoutPlan& plan);
// The document the plan was compiled from.
const nlohmann::json* compiledFrom(const LayoutPlan& plan);

// Builds the nodes of a plan. Throws LayoutError when a node cannot be made
// or a property value does not fit it.
LayoutDocument buildLayout(const LayoutPlan& plan);

}  // namespace engine
