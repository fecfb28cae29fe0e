#pragma once
// XXTEA (corrected block TEA, Wheeler and Needham) with our own framing.
//
// The key is the first 16 bytes of `key` (zero padded). The plain block is
//   length (4 bytes, little endian) | text | zero padding to 4 | check (4 bytes)
// where check is FNV-1a of the text. So the cipher text is always at least
// 8 bytes and a multiple of 4; decrypt rejects anything else, a stored
// length that does not fit, non-zero padding, or a wrong check.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::vector<std::uint8_t> xxteaEncrypt(const void* text, std::size_t length, const void* key,
                                       std::size_t keyLength);
std::optional<std::vector<std::uint8_t>> xxteaDecrypt(const void* data, std::size_t length,
                                                      const void* key, std::size_t keyLength);

inline std::vector<std::uint8_t> xxteaEncrypt(std::string_view text, std::string_view key) {
    return xxteaEncrypt(text.data(), text.size(), key.data(), key.size());
}
inline std::optional<std::string> xxteaDecryptToString(const std::vector<std::uint8_t>& data,
                                                       std::string_view key) {
    auto plain = xxteaDecrypt(data.data(), data.size(), key.data(), key.size());
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

}  // namespace engine
