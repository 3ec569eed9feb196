// The main of every test program: it takes the locale of its environment as the desktop program's
// application object does, so the suite run under pt_BR.UTF-8 puts the libraries under a decimal
// comma, and their texts, parses and files must come out as under C.UTF-8.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
