// Any text given to the layout reader either reads or throws LayoutError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/director.h"
#include "engine/layout.h"

// Reads the input as a layout and, if it is accepted, starts every animation sequence and stops
// each manager. Only LayoutError is caught; another exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::LayoutDocument doc = engine::LayoutReader().readString(text, "fuzz");
        for (auto& entry : doc.animationManagers) {
            for (const auto& seq : entry.manager->getSequences()) {
                entry.manager->runAnimationsForSequenceNamed(seq.name);
            }
            entry.manager->stopAnimations();
        }
    } catch (const engine::LayoutError&) {
    }
    // Runs after success and rejection alike, once the document is destroyed.
    engine::Director::reset();
    return 0;
}
