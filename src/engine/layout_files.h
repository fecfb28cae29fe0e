#pragma once
// The layout files of the run: each name is looked up on the search paths
// once and each file parsed once, so reading a layout again touches neither
// the disk nor the parser. Changing the search paths forgets both (another
// set of folders may hold other files under the same names); a file changed
// on disk afterwards is not seen.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::layout_files {

// Full path of the layout `name`: as given, with ".json" added, and under
// "layouts/" with and without ".json"; "" when none exists. Only a found
// name is kept, so a file written after a miss is found by the next look-up.
std::string find(const std::string& name);

enum class Fault { None, Unreadable, NotJson };
// The parsed document of the file at `fullPath`, null with the fault when it
// cannot be read or is not JSON. Only documents that parse are kept.
std::shared_ptr<const nlohmann::json> parsed(const std::string& fullPath, Fault& fault);

// Parses and keeps every ".json" file of `folder` on the search paths; a
// folder is gone through once.
void prepareFolder(const std::string& folder);

// Drops every found name and kept document.
void forget();

}  // namespace engine::layout_files
