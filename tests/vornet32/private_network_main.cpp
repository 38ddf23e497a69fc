// Main of the tests that send datagrams: they run only in a network of their
// own (tests/support/in_network_namespace.sh), never on the host's.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>

#ifdef LP_TEST_ENVIRONMENT
#include "tests/support/test_environment.h"
#endif

namespace {

constexpr int kSkipped = 77;

// Any interface besides loopback means this is not a private namespace.
std::string foreignInterface() {
  std::ifstream devices("/proc/net/dev");
  std::string line;
  std::getline(devices, line);
  std::getline(devices, line);  // two header lines
  while (std::getline(devices, line)) {
    const auto name = line.substr(line.find_first_not_of(' '), line.find(':') - line.find_first_not_of(' '));
    if (name != "lo") return name;
  }
  return devices.eof() ? "" : "/proc/net/dev";
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (const auto other = foreignInterface(); !other.empty()) {
    std::cout << "skipped: the network here has " << other
              << " besides loopback; run through tests/support/in_network_namespace.sh\n";
    return kSkipped;
  }
#ifdef LP_TEST_ENVIRONMENT
  lptest::pinEnvironment();
#endif
  return RUN_ALL_TESTS();
}
