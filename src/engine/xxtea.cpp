/*
 * Encrypts and decrypts byte buffers as one cipher block whose size follows the text. Encryption
 * frames the text in a zeroed buffer, reads it as little-endian words, mixes the words in place
 * and writes them back; decryption reverses the cipher first and then tests the frame. Both
 * directions share makeKey, mx and the word helpers, so a change to one of these leaves existing
 * cipher text undecryptable.
 */
#include "engine/xxtea.h"

#include <array>
#include <cstring>

namespace engine {

namespace {
constexpr std::uint32_t kDelta = 0x9e3779b9;

// A longer key is cut and a shorter one leaves zeros behind it, so a key and the same key with a
// zero byte added give equal words.
std::array<std::uint32_t, 4> makeKey(const void* key, std::size_t keyLength) {
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), key, keyLength < 16 ? keyLength : 16);
    std::array<std::uint32_t, 4> k{};
    for (int i = 0; i < 4; ++i) {
        // The top byte is cast before its shift because a byte promotes to int, and 0x80 << 24
        // does not fit a 32-bit int.
        k[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
               (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
    }
    return k;
}

std::uint32_t mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                 const std::array<std::uint32_t, 4>& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// The public XXTEA block cipher on n >= 2 words.
void encryptWords(std::vector<std::uint32_t>& v, const std::array<std::uint32_t, 4>& k) {
    std::size_t n = v.size();
    // Short blocks get more rounds: 2 words take 6 + 26 = 32, while 53 or more take 6. An empty
    // vector would divide by zero here.
    std::uint32_t rounds = static_cast<std::uint32_t>(6 + 52 / n);
    std::uint32_t sum = 0, z = v[n - 1], y;
    while (rounds-- > 0) {
        sum += kDelta;
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // The loop leaves p at n - 1, which mx still needs to pick the key word. The last word has
        // v[0] as its next neighbour.
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void decryptWords(std::vector<std::uint32_t>& v, const std::array<std::uint32_t, 4>& k) {
    std::size_t n = v.size();
    std::uint32_t rounds = static_cast<std::uint32_t>(6 + 52 / n);
    // Starts at the sum encryption ended with, modulo 2^32, and steps back by kDelta after each
    // round; the words likewise go from last to first.
    std::uint32_t sum = rounds * kDelta, y = v[0], z;
    while (rounds-- > 0) {
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

std::uint32_t fnv1a(const std::uint8_t* data, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

void putWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t w) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(w >> (8 * i));
}

std::uint32_t getWord(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

std::vector<std::uint8_t> xxteaEncrypt(const void* text, std::size_t length, const void* key,
                                       std::size_t keyLength) {
    const auto* bytes = static_cast<const std::uint8_t*>(text);
    // With 5 bytes of text, padded is 8 and the block 16 bytes: text from offset 4, check at 12.
    // Empty text gives 8 bytes, the two words the cipher needs.
    std::size_t padded = (length + 3) / 4 * 4;
    std::vector<std::uint8_t> block(4 + padded + 4, 0);
    putWord(block, 0, static_cast<std::uint32_t>(length));
    if (length) std::memcpy(block.data() + 4, bytes, length);
    putWord(block, 4 + padded, fnv1a(bytes, length));

    std::vector<std::uint32_t> words(block.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = getWord(block.data() + 4 * i);
    encryptWords(words, makeKey(key, keyLength));
    for (std::size_t i = 0; i < words.size(); ++i) putWord(block, 4 * i, words[i]);
    return block;
}

std::optional<std::vector<std::uint8_t>> xxteaDecrypt(const void* data, std::size_t length,
                                                      const void* key, std::size_t keyLength) {
    if (!data || length < 8 || length % 4 != 0) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint32_t> words(length / 4);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = getWord(bytes + 4 * i);
    decryptWords(words, makeKey(key, keyLength));
    std::vector<std::uint8_t> block(length);
    for (std::size_t i = 0; i < words.size(); ++i) putWord(block, 4 * i, words[i]);

    std::size_t textLength = words[0];
    std::size_t padded = (textLength + 3) / 4 * 4;
    // For 16 bytes of input, stored lengths 5 to 8 pass. This test must precede the reads below,
    // since a wrong key can yield a huge textLength.
    if (textLength > length - 8 || padded + 8 != length) return std::nullopt;
    for (std::size_t i = 4 + textLength; i < 4 + padded; ++i) {
        if (block[i] != 0) return std::nullopt;
    }
    if (getWord(block.data() + 4 + padded) != fnv1a(block.data() + 4, textLength)) return std::nullopt;
    return std::vector<std::uint8_t>(block.begin() + 4, block.begin() + 4 + static_cast<std::ptrdiff_t>(textLength));
}

}  // namespace engine
