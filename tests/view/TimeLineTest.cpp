#include <gtest/gtest.h>

#include "view/AnimationManager.h"

TEST(TimeLine, Placeholder) { SUCCEED(); }
