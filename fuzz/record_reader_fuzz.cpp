// Crafted record texts: the reader must never crash, and whatever it accepts
// must be writable, and after one write (which rounds numbers to 14
// significant digits) further writes and reads must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/RecordText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Value v = readRecordText(text);
    if (v.isNil()) return 0;
    Value once = readRecordText(writeRecordText(v));
    if (once.isNil()) std::abort();
    std::string written = writeRecordText(once);
    Value twice = readRecordText(written);
    if (!(twice == once) || writeRecordText(twice) != written) std::abort();
    return 0;
}
