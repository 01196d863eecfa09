#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>

// Every test program starts as the programs do in a user's session: with the locale its
// environment names (Qt sets it so for every window program). Running the suite under a
// decimal-comma or Turkish locale then puts every conversion of the program to the test.
int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
