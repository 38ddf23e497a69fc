#pragma once
// The largest (Largest = true) or the smallest value among the last n given,
// in constant time per value instead of a scan of the window. The values go
// in blocks of n: for the block before the current one the best of each slot
// to the block's end is kept, for the current block the best so far, and the
// window is the previous block's tail plus the current block. Values equal to
// the one not counted, and NaN, are never the best.
#include <algorithm>
#include <limits>
#include <vector>

namespace terminal {

template <bool Largest>
class WindowExtreme {
 public:
  static constexpr double kNone =
      Largest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

  explicit WindowExtreme(int n = 1, double notCounted = 0)
      : window_(static_cast<std::size_t>(n), kNone),
        ahead_(static_cast<std::size_t>(n), kNone),
        notCounted_(notCounted) {
    clear();
  }

  // Back to an empty window.
  void clear() {
    std::fill(window_.begin(), window_.end(), kNone);
    std::fill(ahead_.begin(), ahead_.end(), kNone);
    soFar_ = kNone;
    position_ = window_.size() - 1;
  }

  // A new value; the oldest leaves the window.
  void push(double v) {
    if (++position_ == window_.size()) startBlock();
    const double counted = count(v);
    window_[position_] = counted;
    soFar_ = better(soFar_, counted);
  }

  // The newest value changed (before any push, the slot before the first).
  void replaceNewest(double v) {
    window_[position_] = count(v);
    soFar_ = kNone;
    for (std::size_t i = 0; i <= position_; ++i) soFar_ = better(soFar_, window_[i]);
  }

  // No value counted in the window.
  bool empty() const { return best() == kNone; }
  double best() const { return position_ + 1 < window_.size() ? better(soFar_, ahead_[position_ + 1]) : soFar_; }

 private:
  static double better(double a, double b) { return (Largest ? a > b : a < b) ? a : b; }
  double count(double v) const { return v == notCounted_ || v != v ? kNone : v; }

  // The block just filled becomes the previous one.
  void startBlock() {
    double best = kNone;
    for (std::size_t i = window_.size(); i-- > 0;) ahead_[i] = best = better(window_[i], best);
    soFar_ = kNone;
    position_ = 0;
  }

  std::vector<double> window_;  // slot i: value i of the current block, or of the previous one past the newest
  std::vector<double> ahead_;   // best of the previous block from slot i to its end
  double soFar_ = kNone;        // best of the current block up to the newest
  std::size_t position_ = 0;    // slot of the newest value
  double notCounted_;
};

}  // namespace terminal
