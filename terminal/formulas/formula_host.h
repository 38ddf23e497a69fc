#pragma once
// What formulas need of the program that holds them: quotes by address, the
// quote servers' variables, the clock and the folder of the LP files.
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

class AssetIndex;
class TDDEVarCollection;

class FormulaHost {
 public:
  // The live assets by Id; the reference stays valid while the host lives.
  virtual const AssetIndex& quotes() const = 0;
  // A quote's address for "CODE.FIELD" (0 for none); may create a feed asset.
  virtual std::uint32_t EnderecoDoTexto(std::string_view text) = 0;
  virtual TDDEVarCollection& ddeVars() = 0;
  virtual int minuteOfDay() const = 0;
  // Where LP references are found: the program option DirLPs.
  virtual std::string lpDirectory() const = 0;

 protected:
  ~FormulaHost() = default;
};

}  // namespace terminal
