// Crafted save files: deciphering and reading must never crash; whatever the
// reader accepts must be writable, and after one write (which rounds numbers
// to 14 significant digits) further writes and reads must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/RecordText.h"
#include "frame/SaveCipher.h"

namespace {
void checkFixedPoint(std::string_view text) {
    Value v = readRecordText(text);
    if (v.isNil()) return;
    Value once = readRecordText(writeRecordText(v));
    if (once.isNil()) std::abort();
    std::string written = writeRecordText(once);
    Value twice = readRecordText(written);
    if (!(twice == once) || writeRecordText(twice) != written) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkFixedPoint(bytes);
    if (auto text = saveCipherDecrypt(bytes)) checkFixedPoint(*text);
    return 0;
}
