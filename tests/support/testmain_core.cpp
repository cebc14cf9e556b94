// SPDX-License-Identifier: MIT
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

// Switches to the private environment before GoogleTest or a test runs.
int main(int argc, char **argv)
{
    setUpPrivateEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
