#include <clocale>

#include <gtest/gtest.h>

// Like a Qt application, take the process locale from the environment, so that
// running the suite under LC_ALL=fr_FR.UTF-8 shows any dependence of the core
// on the C library's locale.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
