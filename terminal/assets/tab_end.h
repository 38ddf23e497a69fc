#pragma once
// The address table: items by code (aliases lead to other items), the asset
// items of the broadcast feed by their 16-bit number. Loaded from
// "VORTabEnd.txt": one item a line, fields separated by "|".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

inline constexpr std::size_t kMaxItemCode = 12;

class TVORTabEndItem {
 public:
  explicit TVORTabEndItem(std::string_view code = {});
  virtual ~TVORTabEndItem() = default;

  virtual std::string TextoDoItem() const { return {}; }
  virtual void nada() {}
  virtual double PrimeiraData() const;
  virtual double SegundaData() const;
  virtual int NumeroDoTipo() const { return -1; }
  virtual std::string TextoAuxiliar() const { return {}; }
  virtual std::string TextoSecundario() const { return {}; }
  // False when the text is not of this kind.
  virtual bool CarregaDeTexto(std::string_view /*text*/) { return false; }

  const std::string& codigo() const { return codigo_; }
  std::uint16_t primeiroDia() const { return primeiro_; }
  std::uint16_t segundoDia() const { return segundo_; }

 protected:
  void setCodigo(std::string_view code);
  void setDias(std::uint16_t first, std::uint16_t second) {
    primeiro_ = first;
    segundo_ = second;
  }

 private:
  std::string codigo_;
  std::uint16_t primeiro_ = 0;
  std::uint16_t segundo_ = 0;
};

class TVORTabEndItemAtivo : public TVORTabEndItem {
 public:
  using TVORTabEndItem::TVORTabEndItem;

  virtual std::string TextoDoAtivo() const { return {}; }
  virtual int InteiroDoItem() const { return 0; }
  virtual std::string NomeDoTipo() const { return "?"; }
  virtual bool FlagBit0() const { return flags_ & 1; }
  virtual bool FlagBit5() const { return flags_ & 0x20; }
  virtual bool FlagBit1() const { return flags_ & 2; }
  virtual bool ItemDeAtivo() const { return true; }
  virtual bool FlagBit4() const { return flags_ & 0x10; }

  std::uint16_t flags() const { return flags_; }
  // The three further fields: for broadcast assets the two packed bytes of the
  // asset number and the packed first packet number.
  std::uint8_t campo(int k) const { return campos_[static_cast<std::size_t>(k)]; }

 protected:
  void setFlags(std::uint16_t value) { flags_ = value; }
  void setCampo(int k, std::uint8_t value) { campos_[static_cast<std::size_t>(k)] = value; }

 private:
  std::uint16_t flags_ = 0;
  std::uint8_t campos_[3] = {0, 0, 0};
};

// "A|code|second day|first day|target|flags"
class TTEIAliasAtivo : public TVORTabEndItemAtivo {
 public:
  using TVORTabEndItemAtivo::TVORTabEndItemAtivo;

  std::string NomeDoTipo() const override { return "Alias"; }
  int NumeroDoTipo() const override { return 0; }
  std::string TextoDoItem() const override;
  bool CarregaDeTexto(std::string_view text) override;

  const std::string& alvo() const { return alvo_; }

 private:
  std::string alvo_;
};

// "V|code|second day|first day|flags|asset number|item|layout|market letter",
// numbers in decimal; the item's integer is its layout.
class BroadcastAssetItem : public TVORTabEndItemAtivo {
 public:
  using TVORTabEndItemAtivo::TVORTabEndItemAtivo;

  std::string NomeDoTipo() const override { return "Ativo"; }
  int NumeroDoTipo() const override { return 1; }
  int InteiroDoItem() const override { return layout_; }
  std::string TextoSecundario() const override { return mercado_; }
  std::string TextoDoItem() const override;
  bool CarregaDeTexto(std::string_view text) override;

  std::uint16_t numeroDoAtivo() const;

 private:
  int layout_ = 0;
  std::string mercado_;
};

// Two-digit packed decimal of 0-99; a nibble of 10 counts as 0.
std::uint8_t packDecimal(int value);
int unpackDecimal(std::uint8_t byte);

class AddressTable {
 public:
  // Replaces the items by those of the text; lines of other kinds are skipped.
  void loadText(std::string_view text);
  // Reads the file; a missing file is an empty table. False with the reason
  // (naming the file) when it exists but cannot be read.
  bool loadFile(const std::string& path, std::string& error);
  // Adds an item (a second item of the same code replaces the first).
  void add(std::unique_ptr<TVORTabEndItem> item);

  // The item of the code, following aliases; nullptr when none, or when the
  // aliases run in a circle or further than 16 steps.
  const TVORTabEndItem* find(std::string_view code) const;
  // The first item (in code order) whose code starts with `text` without regard
  // to case, `text` then becoming its code; `position` is where such a code
  // stands or would stand.
  const TVORTabEndItem* findPrefix(std::string& text, int& position) const;
  int count() const { return static_cast<int>(items_.size()); }
  const TVORTabEndItem* at(int position) const;
  const TVORTabEndItemAtivo* byNumber(std::uint16_t number) const;
  // The item's code and secondary text, or the number in decimal.
  std::string numberText(std::uint16_t number) const;

 private:
  const TVORTabEndItem* findExact(std::string_view code) const;

  std::vector<std::unique_ptr<TVORTabEndItem>> items_;  // by folded code
};

}  // namespace terminal
