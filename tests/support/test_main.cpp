/*
 * Runs the tests with private settings, without starting the toolkit.
 */
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing_support::UsePrivateConfig();
    return RUN_ALL_TESTS();
}
