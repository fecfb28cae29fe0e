#pragma once
// The cipher of the save files: XXTEA under the build's 7-letter key.

#include <optional>
#include <string>
#include <string_view>

std::string saveCipherEncrypt(std::string_view text);
// Nothing when the bytes are not a whole, intact ciphertext.
std::optional<std::string> saveCipherDecrypt(std::string_view bytes);
