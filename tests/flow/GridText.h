#pragma once
// Builds grid rows from a line-free filler (a checkerboard of 4 and 5) and
// the cells a case names.

#include <map>
#include <string>
#include <vector>

inline std::vector<std::string> gridWith(const std::map<int, std::string>& cells, const std::string& a = "4",
                                         const std::string& b = "5") {
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            const int index = r * 8 + c + 1;
            auto it = cells.find(index);
            row += it != cells.end() ? it->second : ((r + c) % 2 ? b : a);
            row += ' ';
        }
        rows.push_back(row);
    }
    return rows;
}
