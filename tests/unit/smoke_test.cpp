/*
 * Builds a test program and reads Form1's caption to prove construction worked.
 */
#include <gtest/gtest.h>

#include "fake/test_program.h"

TEST(Program, BuildsOnFakePlatform)
{
    tanvo::test::TestProgram t;
    EXPECT_EQ(t.p().Form1.Caption(), "Tanvo4_6");
}
