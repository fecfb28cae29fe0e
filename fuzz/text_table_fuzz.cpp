// Crafted table files and crafted formats: the table reader must reject or
// accept without crashing, and the formatter must never read an argument it
// was not given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "texts/TextFormat.h"
#include "texts/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const TextTableLoad load = parseTextTable(input, "fuzz");
    if (load.ok() != load.error.empty())
        std::abort();
    for (const auto& [key, text] : load.texts)
        if (key.empty() || text.empty())
            std::abort();

    // The first byte picks how many arguments follow the format.
    if (input.empty())
        return 0;
    const std::string_view format = input.substr(1);
    if (formatText(format, {}) != format)
        std::abort();
    std::vector<TextArg> args;
    const unsigned count = static_cast<unsigned char>(input[0]) % 4;
    for (unsigned i = 0; i < count; ++i) {
        switch ((static_cast<unsigned char>(input[0]) >> (2 + 2 * i)) % 3) {
        case 0: args.emplace_back(static_cast<long long>(i) - 1); break;
        case 1: args.emplace_back(1.5e300 * i); break;
        default: args.emplace_back(std::string("a%sb")); break;
        }
    }
    (void)formatText(format, args);
    return 0;
}
