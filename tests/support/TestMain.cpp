// The main of every test executable: a test run never touches a player's own store, also when
// the executable is started by hand rather than by CTest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("ZQ_STORE_DIR", ZQ_TEST_STORE_DIR, /*overwrite=*/0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
