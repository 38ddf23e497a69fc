#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "terminal/indicators/window_extreme.h"
#include "terminal/indicators/window_sum.h"

namespace terminal {
namespace {

constexpr double kOut = -32000.0;  // the value not counted

// The window as a plain scan sees it: the last n values, the newest last.
struct Scan {
  explicit Scan(int n) : values(static_cast<std::size_t>(n), kOut) {}
  void push(double v) {
    values.pop_front();
    values.push_back(v);
  }
  void replaceNewest(double v) { values.back() = v; }
  // The best counted value, or nothing.
  std::optional<double> best(bool largest) const {
    std::optional<double> b;
    for (double v : values)
      if (v != kOut && !std::isnan(v) && (!b || (largest ? v > *b : v < *b))) b = v;
    return b;
  }
  std::deque<double> values;
};

template <bool Largest>
void expectSame(const WindowExtreme<Largest>& w, const Scan& scan) {
  const auto want = scan.best(Largest);
  ASSERT_EQ(w.empty(), !want.has_value());
  if (want) {
    EXPECT_EQ(w.best(), *want);
  }
}

TEST(WindowExtreme, FollowsAPlainScanOfTheWindow) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> price(10, 20);
  for (int n : {1, 2, 3, 7, 20}) {
    SCOPED_TRACE(n);
    WindowExtreme<true> high(n, kOut);
    WindowExtreme<false> low(n, kOut);
    Scan scan(n);
    // A change before the first value stays in the window for n - 1 values.
    high.replaceNewest(5);
    low.replaceNewest(5);
    scan.replaceNewest(5);
    for (int step = 0; step < 400; ++step) {
      const int roll = static_cast<int>(random() % 10);
      // Runs up and down (the best leaving the window), the value not
      // counted, NaN, and changes of the newest value both ways.
      const double v = roll == 0        ? kOut
                       : roll == 1      ? std::numeric_limits<double>::quiet_NaN()
                       : step % 60 < 30 ? 10 + step % 30 + price(random) / 100
                                        : 50 - step % 30 + price(random) / 100;
      if (roll == 2) {
        high.replaceNewest(v), low.replaceNewest(v), scan.replaceNewest(v);
      } else {
        high.push(v), low.push(v), scan.push(v);
      }
      expectSame(high, scan);
      expectSame(low, scan);
      if (step == 200) {
        high.clear(), low.clear(), scan = Scan(n);
        expectSame(high, scan);
      }
    }
  }
}

TEST(WindowSum, IsTheWindowsOwnSumExactOrNot) {
  const auto direct = [](const std::vector<double>& w) {
    double s = 0;
    for (double v : w) s += v;
    return s;
  };
  // Prices: every change is exact, so the kept sum is the window's exactly.
  // Mixed magnitudes round: the sum is added up again, as a scan would.
  for (const std::vector<double>& values : {std::vector<double>{31.52f, 12.25f, 0.01f, 8000.5f, 17.125f, 2.5f},
                                            std::vector<double>{1e20, 1, -1e20, 3, 1e-5, 7}}) {
    WindowSum window;
    window.assign(3, kOut);
    std::vector<double> slots(3, kOut);
    std::size_t slot = 0;
    for (double v : values) {
      window.set(slot, v);
      slots[slot] = v;
      slot = (slot + 1) % 3;
      EXPECT_EQ(window.sum(), direct(slots));
    }
  }
}

}  // namespace
}  // namespace terminal
