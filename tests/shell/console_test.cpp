#include "shell/console.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(Placeholder, Builds) { SUCCEED(); }
