#include <gtest/gtest.h>

#include "tests/support/PrivateHome.h"

// Every test program runs with HOME and the XDG folders in a private temporary folder.
int main(int argc, char** argv) {
    const std::string home = MakePrivateHome();
    if (home.empty()) return 2;
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    RemovePrivateHome(home);
    return result;
}
