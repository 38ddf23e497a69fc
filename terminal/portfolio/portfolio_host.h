#pragma once
// What portfolios need of the program that holds them: the Id of a code, the
// asset of an Id, the collection's code check and the folder of their logs.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace terminal {

class TAtivo;

class PortfolioHost {
 public:
  // The Id of the code's asset, 0 for none; may create a feed asset.
  virtual std::uint16_t IdDoCodigo(std::string_view code) = 0;
  // The live asset of an Id, nullptr for none.
  virtual TAtivo* ativo(std::uint16_t id) const = 0;
  // Whether the collection accepts the code as an asset's name.
  virtual bool codigoAceito(std::string_view code) const = 0;
  // The folder of the operation logs (the program option DirMisc).
  virtual std::filesystem::path DirMisc() const = 0;

 protected:
  ~PortfolioHost() = default;
};

}  // namespace terminal
