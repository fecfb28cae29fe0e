#pragma once
// The layout loader: reads a layout file and binds its call-backs, outlets,
// keyframe call-backs and animation manager to an owner by name.

#include <map>
#include <memory>
#include <string>

#include "engine/layout.h"
#include "frame/LayoutOwner.h"

// The registry of layout controllers: for each document controller name,
// the owner that most recently loaded a document of that name. Owners are
// held weakly: an entry whose owner is gone holds nothing.
class LayoutControllers {
public:
    void set(const std::string& controllerName, LayoutOwner* owner);
    // Null when there is no entry or its owner is gone.
    LayoutOwner* find(const std::string& controllerName) const;
    bool has(const std::string& controllerName) const { return entries_.count(controllerName) != 0; }
    // For tests: forget every entry.
    void clear() { entries_.clear(); }

private:
    struct Entry {
        LayoutOwner* owner = nullptr;
        OwnerLife::Token alive;
    };
    std::map<std::string, Entry> entries_;
};

// The registry of the run.
LayoutControllers& layoutControllers();

// Loads the layout at `layoutPath` through a reader from `readerProxy` and
// binds it to `owner` (which may be null). Returns the root node, or null
// when no reader proxy is given. A layout that cannot be read throws
// engine::LayoutError; one that does not fit the owner's table throws
// LayoutBindError.
engine::RefPtr<engine::Node> loadLayout(const std::string& layoutPath, engine::LayoutReader* readerProxy,
                                        LayoutOwner* owner);

// The loader's console lines: each outlet it binds and each call-back a
// layout names that its owner lacks. The game prints them; benchmarks and
// tools may silence them for their runs.
void setLayoutConsoleLines(bool shown);

// Bound to a keyframe whose call-back has no target: prints that no
// call-back is implemented.
void nocallFunction();
