#include "font/CharSet.h"

#include "base/Error.h"

#include <gtest/gtest.h>

namespace dm::font {
namespace {

TEST(CharSet, Placeholder) {
    EXPECT_EQ(parseCharSet("65").size(), 1u);
}

} // namespace
} // namespace dm::font
