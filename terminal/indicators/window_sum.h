#pragma once
// A window of values with its sum, kept up to date as slots change instead of
// adding the whole window on every bar. Each change is checked to be exact (an
// error-free sum); after any rounding the next read adds the window up again,
// so the sum never drifts from the window's own. Prices are single-precision
// values, so for a window of them every change is exact.
#include <cstddef>
#include <vector>

namespace terminal {

class WindowSum {
 public:
  // `n` slots, each holding `fill`.
  void assign(std::size_t n, double fill) {
    values_.assign(n, fill);
    exact_ = false;
  }

  void set(std::size_t slot, double v) {
    double& old = values_[slot];
    if (exact_) {
      add(-old);
      add(v);
    }
    old = v;
  }

  double operator[](std::size_t slot) const { return values_[slot]; }
  const std::vector<double>& values() const { return values_; }

  double sum() {
    if (!exact_) {
      sum_ = 0;
      exact_ = true;
      for (double v : values_) add(v);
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

  std::vector<double> values_;
  double sum_ = 0;
  bool exact_ = false;
};

}  // namespace terminal
