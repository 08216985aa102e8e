#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/PrivateHome.h"

// Widget tests: the offscreen platform (no display), and a private HOME as for every test
// program (the runtime folder too, for the toolkit and the pipes).
int main(int argc, char** argv) {
    const std::string home = MakePrivateHome();
    if (home.empty()) return 2;
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    RemovePrivateHome(home);
    return result;
}
