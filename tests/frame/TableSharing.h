#pragma once
// Whether a deep copy shares a table with its source, at any depth: a copy
// for the save writer must not, as the game goes on changing the source.

#include <gtest/gtest.h>

#include "frame/Value.h"

inline void expectNoTableShared(const Value& copy, const Value& source) {
    ASSERT_TRUE(copy.isTable());
    EXPECT_NE(copy.tablePtr(), source.tablePtr());
    for (const auto& [key, item] : source.tableRef())
        if (item.isTable()) expectNoTableShared(copy[key], item);
}
