/*
 * Converts between save text and ciphertext bytes with one compile-time key for both directions,
 * giving explicit lengths so that neither side depends on a terminating zero.
 */
#include "frame/SaveCipher.h"

#include <string_view>

#include "engine/xxtea.h"

namespace {
// A build setting (CMake cache variable MEADRUN_SAVE_KEY); never printed.
constexpr std::string_view kSaveKey = MEADRUN_SAVE_KEY;
static_assert(kSaveKey.size() == 7, "MEADRUN_SAVE_KEY must be 7 letters");
}  // namespace

std::string saveCipherEncrypt(std::string_view text) {
    std::vector<std::uint8_t> bytes = engine::xxteaEncrypt(text.data(), text.size(), kSaveKey.data(), kSaveKey.size());
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> saveCipherDecrypt(std::string_view bytes) {
    auto plain = engine::xxteaDecrypt(bytes.data(), bytes.size(), kSaveKey.data(), kSaveKey.size());
    // Refused bytes give an empty optional, which keeps them apart from a decrypted text that is
    // itself empty.
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}
