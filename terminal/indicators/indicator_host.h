#pragma once
// What the indicator asset needs of the program that holds it: the series it
// follows and the clock.

namespace store {
class TWCollection;
}

namespace terminal {

class IndicatorHost {
 public:
  // The series that live assets follow (not owned by the host).
  virtual store::TWCollection& series() = 0;
  virtual int minuteOfDay() const = 0;

 protected:
  ~IndicatorHost() = default;
};

}  // namespace terminal
