/*
 * Declares a shared base that makes an asset a packet sink for its vendor's links, and one
 * subclass per vendor that says what to link to and how to decode each packet. The base overrides
 * the asset hooks Setup, Assina and TrataDados, and asks the subclass for the link through the
 * pure virtual items, service and topic plus the overridable format. Each subclass's leValores
 * writes decoded numbers into the asset's value slots through poeValor, leCampos or leCelulas, and
 * returns whether any changed. The shared state is the manager reference and the client window,
 * whose presence is what subscribed() reports.
 */
#pragma once
// The assets of the vendors' quote servers: each subscribes to its vendor's
// service, topic and item and reads the vendor's packets into its values.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/assets/ativo.h"
#include "terminal/dde/dde_client.h"

namespace terminal {

// What every vendor asset shares: the subscription and the change rule.
class DdeFeedAsset : public TAtivo, public PacketSink {
 public:
  ~DdeFeedAsset() override;

  void Setup() override;
  void Assina() override;
  void TrataDados(CurrentPacket& packet) override;

  // The links this asset asks for (one for most feeds).
  virtual std::vector<std::string> items() const = 0;
  virtual std::string service() const = 0;
  virtual std::string topic() const = 0;
  // Text unless overridden; the two subclasses that decode packets with leCelulas override this
  // with the table format, so the format asked for matches the decoder used.
  virtual std::uint16_t format() const { return kFormatText; }
  // The window pointer is the only subscription state here: it starts as nullptr, and a null
  // pointer means not subscribed.
  bool subscribed() const { return window_ != nullptr; }
  // After an editor changed what the links are made of: leaves the old links
  // and subscribes to the new ones.
  void resubscribe();

 protected:
  DdeFeedAsset(std::string_view code, int values, int layout, std::uint8_t subtype, DdeManager& dde);
  DdeFeedAsset(store::Stream& stream, std::uint8_t subtype, DdeManager& dde);
  // Reads the packet into the values; whether any value changed.
  virtual bool leValores(CurrentPacket& packet) = 0;
  // Value i := x when x is given; whether it changed.
  bool poeValor(int i, std::optional<double> x);
  // Text fields, in order, into values first, first + 1, ...
  bool leCampos(std::string_view text, int first, std::size_t fields);
  // Table cells in order into values 1, 2, ...; skipped cells leave their value.
  bool leCelulas(CurrentPacket& packet);

 private:
  // Held by reference, so the manager has to outlive every asset built on it.
  DdeManager& dde_;
  TDDEClientWindow* window_ = nullptr;
};

// Asks for a single link, the symbol with ".ALL" appended, on service WMS and topic _COT: the
// symbol "ABC1" gives the item "ABC1.ALL".
class TAtivoMeca : public DdeFeedAsset {
 public:
  TAtivoMeca(std::string_view code, std::string_view symbol, DdeManager& dde);
  TAtivoMeca(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoMeca";
  std::string_view className() const override { return kClassName; }
  int CampoPadrao() const override { return 3; }
  // curto_ picks the slots for the day totals: when it is set, volume comes from value 11 and
  // NegociosDoDia reports 0; when it is clear, they come from values 17 and 15.
  double VolumeDoDia() const override { return curto_ ? storedValue(11) : storedValue(17); }
  double NegociosDoDia() const override { return curto_ ? 0 : storedValue(15); }
  std::string NomeDaFonte() const override { return "Ativo Meca"; }
  std::vector<std::string> items() const override { return {simbolo_ + ".ALL"}; }
  void setSimbolo(std::string_view symbol);
  std::string service() const override { return "WMS"; }
  std::string topic() const override { return "_COT"; }

 protected:
  bool leValores(CurrentPacket& packet) override;

 private:
  std::string simbolo_;
  bool primeiro_ = true;
  // Defaults to false, so the day totals come from values 17 and 15 until it is set.
  bool curto_ = false;
};

// Day totals come from value 12 for volume and value 10 for trades, the same slots the next three
// subclasses use.
class TAtivoReuters : public DdeFeedAsset {
 public:
  TAtivoReuters(std::string_view code, std::string_view symbol, DdeManager& dde);
  TAtivoReuters(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoReuters";
  std::string_view className() const override { return kClassName; }
  double VolumeDoDia() const override { return storedValue(12); }
  double NegociosDoDia() const override { return storedValue(10); }
  std::string NomeDaFonte() const override { return "Ativo Reuters"; }
  std::vector<std::string> items() const override;
  std::string service() const override { return "REUTER"; }
  void setSimbolo(std::string_view symbol);
  std::string topic() const override { return "IDN"; }

 protected:
  bool leValores(CurrentPacket& packet) override;

 private:
  std::string simbolo_;
};

// Keeps market, symbol and decimal count as separate fields that setParametros replaces together;
// its item list is computed out of line rather than fixed inline.
class TAtivoCMA : public DdeFeedAsset {
 public:
  TAtivoCMA(std::string_view code, std::int32_t mercado, std::string_view symbol, std::int32_t decimais,
            DdeManager& dde);
  TAtivoCMA(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoCMA";
  std::string_view className() const override { return kClassName; }
  double VolumeDoDia() const override { return storedValue(12); }
  double NegociosDoDia() const override { return storedValue(10); }
  std::string NomeDaFonte() const override { return "Ativo CMA"; }
  std::vector<std::string> items() const override;
  std::string service() const override { return "TWSVR"; }
  void setParametros(std::int32_t mercado, std::string_view symbol, std::int32_t decimais);
  std::string topic() const override { return "Quotes"; }

 protected:
  bool leValores(CurrentPacket& packet) override;

 private:
  std::int32_t mercado_ = 0;
  std::string simbolo_;
  std::int32_t decimais_ = 0;
};

// Subscribes in the table format and decodes every packet with leCelulas, so cell 1 lands in value
// 1, cell 2 in value 2, and so on.
class TAtivoTIBLink : public DdeFeedAsset {
 public:
  TAtivoTIBLink(std::string_view code, std::string_view symbol, int level, DdeManager& dde);
  TAtivoTIBLink(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoTIBLink";
  std::string_view className() const override { return kClassName; }
  double VolumeDoDia() const override { return storedValue(12); }
  double NegociosDoDia() const override { return storedValue(10); }
  std::string NomeDaFonte() const override { return "Ativo TIBLink"; }
  std::vector<std::string> items() const override;
  std::string service() const override { return "tiblink"; }
  // False, and nothing changed, for a level outside 1 to 5.
  bool setSimbolo(std::string_view symbol, int level);
  std::string topic() const override { return "TIB"; }
  std::uint16_t format() const override { return kFormatXlTable; }

 protected:
  bool leValores(CurrentPacket& packet) override { return leCelulas(packet); }

 private:
  std::string simbolo_;
  // Starts at 1, inside the 1 to 5 range that setSimbolo accepts.
  int nivel_ = 1;
};

// The only subclass whose topic is not a fixed string: topic() returns fonte_. Changing the source
// therefore moves the subscription to another topic, not just to another item. Packets are decoded
// cell by cell, as for the table subclass above.
class TAtivoKapiti : public DdeFeedAsset {
 public:
  TAtivoKapiti(std::string_view code, std::string_view symbol, std::string_view source, DdeManager& dde);
  TAtivoKapiti(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoKapiti";
  std::string_view className() const override { return kClassName; }
  double VolumeDoDia() const override { return storedValue(12); }
  double NegociosDoDia() const override { return storedValue(10); }
  std::string NomeDaFonte() const override { return "Ativo Kapiti"; }
  std::vector<std::string> items() const override;
  std::string service() const override { return "FISTDDE"; }
  void setSimbolo(std::string_view symbol, std::string_view source);
  std::string topic() const override { return fonte_; }
  std::uint16_t format() const override { return kFormatXlTable; }

 protected:
  bool leValores(CurrentPacket& packet) override { return leCelulas(packet); }

 private:
  std::string simbolo_;
  std::string fonte_;
};

// The feeds whose packets this library reads as plain text fields.
class TAtivoBC2 : public DdeFeedAsset {
 public:
  // The single item is the stored subscription string itself, with nothing appended.
  TAtivoBC2(std::string_view code, std::string_view subscription, DdeManager& dde);
  TAtivoBC2(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoBC2";
  std::string_view className() const override { return kClassName; }
  double VolumeDoDia() const override;
  double NegociosDoDia() const override;
  std::string NomeDaFonte() const override { return "Ativo BC"; }
  std::vector<std::string> items() const override { return {assinatura_}; }
  std::string service() const override { return "BC"; }
  void setAssinatura(std::string_view subscription);
  std::string topic() const override { return "ATIVO"; }

 protected:
  // With first at 1, text field 1 goes into value 1 and field 31 into value 31.
  bool leValores(CurrentPacket& packet) override { return leCampos(packet.text, 1, 31); }

 private:
  std::string assinatura_;
};

// Reads 15 text fields into values 1 to 15. Unlike the other subclasses, its service() is computed
// out of line instead of being a fixed string.
class TAtivoComStock : public DdeFeedAsset {
 public:
  TAtivoComStock(std::string_view code, int server, DdeManager& dde);
  TAtivoComStock(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoComStock";
  std::string_view className() const override { return kClassName; }
  double VolumeDoDia() const override;
  double NegociosDoDia() const override;
  std::string NomeDaFonte() const override { return "Ativo ComStock®"; }
  std::vector<std::string> items() const override;
  std::string service() const override;
  std::string topic() const override { return "LIVEQUOTE"; }
  void setServidor(int server);
  const std::string& simbolo() const { return simbolo_; }
  void setSimbolo(std::string_view symbol);

 protected:
  bool leValores(CurrentPacket& packet) override { return leCampos(packet.text, 1, 15); }

 private:
  std::string simbolo_;  // the code at the vendor, first the terminal code
  int servidor_ = 0;
};

class TAtivoFutureSource : public DdeFeedAsset {
 public:
  TAtivoFutureSource(std::string_view code, DdeManager& dde);
  TAtivoFutureSource(store::Stream& stream, DdeManager& dde);
  void Store(store::Stream& stream) const override;
  static constexpr std::string_view kClassName = "TAtivoFutureSource";
  std::string_view className() const override { return kClassName; }
  double VolumeDoDia() const override;
  double NegociosDoDia() const override;
  std::string NomeDaFonte() const override { return "Ativo FutureSource®"; }
  std::vector<std::string> items() const override;
  std::string service() const override { return "ProfDDE"; }
  std::string topic() const override { return "Live"; }
  const std::string& simbolo() const { return simbolo_; }
  void setSimbolo(std::string_view symbol);

 protected:
  // Each link carries one value: the position of its field name.
  bool leValores(CurrentPacket& packet) override;

 private:
  std::string simbolo_;  // the code at the vendor, first the terminal code
};

// The feed asset of a vendor kind (2-6, 8) for the code, from its alias record
// where the kind needs one; nullptr when none can be made.
class AliasFile;
// Returned as an owning pointer to the base asset type, so the caller takes ownership and has to
// test for nullptr before use.
std::unique_ptr<TAtivo> vendorFeedAsset(int kind, char variant, std::string_view code, const AliasFile& aliases,
                                        DdeManager& dde);

}  // namespace terminal
