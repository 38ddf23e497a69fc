#pragma once
// Values that formulas name as SERVER|TOPIC!ITEM: each variable advises and
// requests its item and reads the number of every packet of it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/series/w_object.h"
#include "terminal/dde/dde_client.h"

namespace terminal {

class TDDEVar : public store::TWObject, public PacketSink {
 public:
  TDDEVar(std::string_view server, std::string_view topic, std::string_view item);

  void TrataDados(CurrentPacket& packet) override;

  const std::string& server() const { return server_; }
  const std::string& topic() const { return topic_; }
  const std::string& item() const { return item_; }
  TDDEClientWindow* window() const { return window_; }
  double value() const { return value_; }
  bool unavailable() const { return unavailable_; }

 private:
  friend class TDDEVarCollection;
  std::string server_, topic_, item_;
  TDDEClientWindow* window_ = nullptr;
  double value_ = 0;
  bool unavailable_ = true;
};

class TDDEVarCollection {
 public:
  explicit TDDEVarCollection(DdeManager& manager) : manager_(manager) {}
  ~TDDEVarCollection();

  static constexpr std::size_t kMaxReference = 30;

  // The variable's number; 0 for a reference that is not valid. Raises
  // std::runtime_error("DDE Var err") when no conversation can be opened.
  std::uint16_t CadastraVarDDE(std::string_view reference);
  // Status 0 with the value when the variable exists and has a value; else 0, 1.
  double ValorVarDDE(std::uint16_t number, int& status) const;
  // Code 12: the variables of the lost conversation go.
  void DistribuiMensagem(std::uint32_t message);

  int count() const { return static_cast<int>(vars_.size()); }
  const TDDEVar* find(std::uint16_t number) const;

 private:
  DdeManager& manager_;
  std::vector<std::unique_ptr<TDDEVar>> vars_;
};

}  // namespace terminal
