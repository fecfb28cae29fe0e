// Decrypting arbitrary bytes never reads out of bounds, and whatever
// decrypts encrypts back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "engine/xxtea.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char key[] = "Meadrun";
    auto plain = engine::xxteaDecrypt(data, size, key, 7);
    if (plain) {
        auto again = engine::xxteaEncrypt(plain->data(), plain->size(), key, 7);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    }
    auto cipher = engine::xxteaEncrypt(data, size, key, 7);
    auto back = engine::xxteaDecrypt(cipher.data(), cipher.size(), key, 7);
    if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data)) std::abort();
    return 0;
}
