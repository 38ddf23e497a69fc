#pragma once
// The sum of a window of values, kept up to date as values enter and leave
// instead of adding the whole window on every bar. Each change is checked to
// be exact (an error-free sum); after any rounding the next read adds the
// window up again, so the sum never drifts from the window's own. Prices are
// single-precision values, so for a window of them every change is exact.
#include <vector>

namespace terminal {

class WindowSum {
 public:
  // The window changed as a whole: the next read adds it up.
  void invalidate() { exact_ = false; }

  // `value` takes the place of `old` in the window.
  void replace(double old, double value) {
    if (!exact_) return;
    add(-old);
    add(value);
  }

  double sum(const std::vector<double>& window) {
    if (!exact_) {
      sum_ = 0;
      exact_ = true;
      for (double v : window) add(v);
    }
    return sum_;
  }

 private:
  void add(double v) {
    const double s = sum_ + v;
    const double fromV = s - sum_;
    const double error = (sum_ - (s - fromV)) + (v - fromV);
    // An infinite or NaN sum leaves a NaN error: not exact either.
    exact_ = exact_ && error == 0;
    sum_ = s;
  }

  double sum_ = 0;
  bool exact_ = false;
};

}  // namespace terminal
