// Feeds arbitrary bytes to the level table reader: it must either give a
// table whose every record passes the validator or raise StageTableError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const StageTable table = readStageTable(text);
        for (const auto& [id, stage] : table) {
            if (id != stage.id) __builtin_trap();
            validateStage(stage);
            for (int cell = 1; cell <= kStageBoardCells; ++cell) (void)stage.level.cell(cell).size();
            (void)stage.level.goals();
        }
    } catch (const StageTableError&) {
    }
    return 0;
}
