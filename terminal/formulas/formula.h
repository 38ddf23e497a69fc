#pragma once
// A value defined as an arithmetic formula over live quotes, quote-server
// values, LP series and constants: compiled once into a short postfix program,
// then evaluated whenever something it reads changes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class Stream;
}

namespace terminal {

class AssetIndex;
class FormulaHost;
class TDDEVarCollection;

class TLogTermo {
 public:
  virtual ~TLogTermo() = default;
  // The term's current value; `erro` 0 when it has one.
  virtual double ValorDoTermo(std::int32_t& erro) const = 0;
};

// A field of a live asset: asset Id in the high half, field in the low half.
class TTermoCot : public TLogTermo {
 public:
  TTermoCot(std::uint32_t id, const AssetIndex& quotes) : id_(id), quotes_(quotes) {}
  double ValorDoTermo(std::int32_t& erro) const override;
  std::uint32_t id() const { return id_; }

 private:
  std::uint32_t id_;
  const AssetIndex& quotes_;
};

class TTermoDDEVar : public TLogTermo {
 public:
  TTermoDDEVar(std::uint16_t numero, const TDDEVarCollection& vars) : numero_(numero), vars_(vars) {}
  double ValorDoTermo(std::int32_t& erro) const override;
  std::uint16_t numero() const { return numero_; }

 private:
  std::uint16_t numero_;
  const TDDEVarCollection& vars_;
};

class TTermoConst : public TLogTermo {
 public:
  explicit TTermoConst(double valor) : valor_(valor) {}
  double ValorDoTermo(std::int32_t& erro) const override {
    erro = 0;
    return valor_;
  }

 private:
  double valor_;
};

class TFormula {
 public:
  static constexpr std::size_t kMaxTexto = 100;
  static constexpr int kMaxTermos = 32;  // slots; 31 usable
  static constexpr int kStreamBytes = 101;

  // `host` gives quotes, quote-server values, the clock and the LP directory;
  // without one, those references are unknown.
  explicit TFormula(std::string_view texto, FormulaHost* host = nullptr);
  // Reads the 101 bytes; raises EStoreError for a length above 100.
  TFormula(store::Stream& stream, FormulaHost* host = nullptr);
  ~TFormula();
  TFormula(const TFormula&) = delete;
  TFormula& operator=(const TFormula&) = delete;

  void Store(store::Stream& stream) const;
  void PoeTexto(std::string_view texto);
  // The text with its end marker.
  std::string PegaTexto() const;
  bool Interpreta();
  bool Calcula();
  bool InterpretaECalcula();
  void CalculaSeInterpretada();
  std::int32_t PegaValor(double& valor) const;
  bool UsaCotacao(std::uint32_t message) const;
  bool UsaVarDDE(std::uint32_t message) const;
  std::string MensagemInterpretacao() const;
  std::string MensagemCalculo() const;

  double Valor() const { return valor_; }
  const std::string& Programa() const { return programa_; }
  int NumTermos() const { return numTermos_; }
  int ErroInterpretacao() const { return erroInterpretacao_; }
  const std::string& TokenComErro() const { return tokenComErro_; }
  bool Interpretada() const { return interpretada_; }
  bool TemTermoZerado() const { return temTermoZerado_; }
  std::int32_t ErroCalculo() const { return erroCalculo_; }

 private:
  void registraErro(int code, std::string_view text);
  void liberaTermos();
  bool scan(std::string& tokens);
  bool criaTermo(const std::string& identifier);
  int lpReference(const std::string& identifier, double& value) const;
  bool convert(const std::string& tokens, std::string& program);
  void poeConstante(double v);
  double valorDoTermo(int k, std::int32_t& erro) const;
  void compila();

  // How evaluation reads each term: constants and quotes without a virtual call.
  struct Fonte {
    enum Tipo : std::uint8_t { Constante, Cotacao, Outra } tipo = Constante;
    double valor = 0;
    std::uint32_t id = 0;
  };

  FormulaHost* host_ = nullptr;
  // The host's quotes, read on every evaluation without a virtual call.
  const AssetIndex* quotes_ = nullptr;
  double valor_ = 0;
  std::string texto_;  // Windows-1252, upper case, ending with "~"
  std::string programa_;
  // The program as evaluation runs it (built by compila): stack depths checked
  // once, a constant or quote folded into the operation that takes it.
  struct Instrucao {
    std::uint8_t op = 0;
    std::uint8_t termo = 0;
    std::uint32_t id = 0;
    std::uint32_t id2 = 0;  // a second quote
    double k = 0;
    double inverso = 0;  // of a divisor k, when exact
  };
  std::vector<Instrucao> passos_;
  std::array<std::unique_ptr<TLogTermo>, kMaxTermos> termos_;
  std::array<Fonte, kMaxTermos> fontes_{};
  int numTermos_ = 0;
  int erroInterpretacao_ = 0;
  bool falhou_ = false;
  std::string tokenComErro_;
  bool interpretada_ = false;
  bool temTermoZerado_ = false;
  std::int32_t erroCalculo_ = -1;
};

}  // namespace terminal
