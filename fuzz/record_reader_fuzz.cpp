// Crafted record texts: the reader must never crash, and whatever it accepts
// must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frame/RecordText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Value v = readRecordText(text);
    if (v.isNil()) return 0;
    Value again = readRecordText(writeRecordText(v));
    if (!(again == v)) std::abort();
    return 0;
}
