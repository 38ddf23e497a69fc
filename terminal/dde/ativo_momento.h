#pragma once
// The asset of the "SERVIDOR"/"COTACAO" quote server: up to 24 values a packet.
#include <string>
#include <string_view>

#include "terminal/assets/ativo.h"
#include "terminal/dde/dde_client.h"

namespace terminal {

class TAtivoMomento : public TAtivo, public PacketSink {
 public:
  static constexpr std::size_t kMaxItem = 20;

  TAtivoMomento(std::string_view code, std::string_view item, DdeManager& dde);
  // The TAtivo form, then the item (a length byte and 20 characters).
  TAtivoMomento(store::Stream& stream, DdeManager& dde);
  ~TAtivoMomento() override;

  void Store(store::Stream& stream) const override;
  void Setup() override;
  void Assina() override;
  double VolumeDoDia() const override { return storedValue(6); }
  double NegociosDoDia() const override { return storedValue(12); }

  std::string_view className() const override { return "TAtivoMomento"; }
  void TrataDados(CurrentPacket& packet) override;
  const std::string& item() const { return item_; }

 private:
  DdeManager& dde_;
  std::string item_;
  bool subscribed_ = false;
};

}  // namespace terminal
