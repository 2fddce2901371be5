#include "link/Frames.h"

#include <gtest/gtest.h>

TEST(FramesTest, DefaultLcdWriteFrame) {
    dm::ConversionState state;
    state.convWidth = 128;
    state.convHeight = 64;
    EXPECT_EQ(dm::buildLcdWriteFrame(dm::FrameInputs{}, state), "@04000008008]");
}
