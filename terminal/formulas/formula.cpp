/*
 * Compiles a formula text into a step program and evaluates it against quotes, DDE variables, LP
 * file values, dates and the clock. The text is kept as uppercase Windows-1252 ending in '~'.
 * Interpreta runs three stages in order: scan turns the text into a token string in which bytes
 * 1–31 number the terms held in termos_ and described in fontes_; convert reorders the tokens into
 * postfix in programa_; and compila turns that into passos_, checking stack depth and folding
 * operand pushes into their operations. Calcula runs passos_ on a local stack and does nothing
 * until a compile has succeeded, and PoeTexto discards all compiled state. UsaCotacao and
 * UsaVarDDE read the same terms to decide which change messages concern the formula.
 */
#include "terminal/formulas/formula.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/number_text.h"
#include "platform/text_codec.h"
#include "store/calendar.h"
#include "store/lp_files.h"
#include "store/process_values.h"
#include "store/series/imsg_queue.h"
#include "store/series/stream.h"
#include "store/settings.h"
#include "store/short_text.h"
#include "store/store_error.h"
#include "terminal/assets/asset_index.h"
#include "terminal/assets/terminal_clock.h"
#include "terminal/dde/dde_vars.h"
#include "terminal/formulas/formula_host.h"

namespace terminal {
namespace {

// The end marker of every stored text and of the token string; scan stops before it and convert
// empties its operator stack on it.
constexpr char kFim = '~';
// The offending token kept for the error message is cut to this many characters.
constexpr std::size_t kMaxToken = 30;
// An identifier is looked up by at most its first 50 characters, although scanning moves past the
// whole of it.
constexpr std::size_t kMaxIdentificador = 50;
// The evaluation stack depth that compila allows; a push at this depth becomes error 4 instead.
constexpr int kMaxPilha = 9;
// The size of convert's operator stack; one push more gives kPilhaCheia.
constexpr std::size_t kMaxOperadores = 20;

// Compile codes.
enum : int {
  // Stored in erroInterpretacao_; each value is also the index of its text in
  // MensagemInterpretacao's table.
  kOk = 1,
  kVariavelDesconhecida = 2,
  kVarDDEIlegal = 3,
  kErroNaFormula = 4,
  kNumeroInvalido = 5,
  kDataInvalida = 6,
  kTermosDemais = 7,
  kFuncaoIlegal = 8,
  kPilhaCheia = 9,
  kOperadorEsperado = 11,
  kArquivoInexistente = 12,
  kDiaInexistente = 13,
  kTipoInvalido = 14,
  kParentesesEsperado = 15,
  kParentesesAMais = 16,
  kParentesesAberto = 17,
  kCaracterInvalido = 18,
};

// Evaluation codes.
enum : std::int32_t {
  // Stored in erroCalculo_, where 0 means no error and -1 means not compiled; MensagemCalculo
  // gives their texts.
  kDivisaoPorZero = 1,
  kOverflow = 2,
  kRaizNegativa = 3,
  kPilha = 4,
  kExpNegativo = 5,
  kDataCalculo = 6,
  kCotacaoInexistente = 7,
  kVarDDEInexistente = 8,
};

struct Funcao {
  std::string_view nome;
  char letra;
};
// Maps a name after '@' to the one-letter code used in the token and program strings. Every letter
// is at least 'A', so it can never be confused with a term number (1–31).
constexpr std::array<Funcao, 16> kFuncoes{{{"ABS", 'B'},
                                           {"ATAN", 'A'},
                                           {"COS", 'C'},
                                           {"EXP", 'E'},
                                           {"LN", 'L'},
                                           {"ROUND", 'R'},
                                           {"SIN", 'S'},
                                           {"SQRT", 'Q'},
                                           {"TRUNC", 'T'},
                                           {"IF", 'I'},
                                           {"DUTEIS", 'U'},
                                           {"DCOR", 'D'},
                                           {"HOJE", 'J'},
                                           {"MEM", 'M'},
                                           {"HORA", 'O'},
                                           {"MINUTO", 'N'}}};

// A field's position plus one is the code passed to ValorLPDoDia; for example "MAX" gives 3.
constexpr std::array<std::string_view, 8> kCamposLP{"FEC", "ABE", "MAX", "MIN", "VOL", "MED", "NEG", "DIA"};

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Brackets, '!', '|', ':' and backslash count as identifier characters, so a DDE reference or an
// LP reference is read as a single identifier.
bool identifierChar(char c) {
  return isLetter(c) || isDigit(c) || c == '.' || c == '!' || c == '$' || c == ':' || c == '[' || c == '\\' ||
         c == ']' || c == '_' || c == '|';
}
bool isOperator(char c) {
  return c == '#' || c == '%' || c == '*' || c == '+' || c == ',' || c == '-' || c == '/' || c == '<' || c == '=' ||
         c == '>' || c == '^';
}
// These are the letters of functions that must be followed by '('; J, M, N and O push a value and
// take no arguments.
bool takesArguments(char c) { return (c >= 'A' && c <= 'E') || c == 'I' || c == 'L' || (c >= 'Q' && c <= 'U'); }
bool withoutArguments(char c) { return c == 'J' || c == 'M' || c == 'N' || c == 'O'; }
// A byte from 1 to 31 in the token or program string is a term number, not a character.
bool isTerm(char c) { return c >= 1 && c <= 31; }

// Popping while the stacked precedence is greater or equal makes equal operators group to the
// left, '^' included. For example, 2^3^2 is evaluated as (2^3)^2 = 64. '(' ranks lowest so that no
// operator ever pops it.
int precedence(char op) {
  switch (op) {
    case '(': return 0;
    case ',': return 1;
    case '>':
    case '<':
    case '=':
    case '#': return 3;
    case '+':
    case '-': return 4;
    case '*':
    case '/': return 5;
    case '^': return 7;
    default: return 8;  // unary minus, "%", functions
  }
}

// The binary exponent of a double: its exponent field less 1023.
int exponentOf(double v) {
  // For example, 8.0 has exponent field 1026, which gives 3, and 0.0 has field 0, which gives
  // -1023.
  const auto raw = std::bit_cast<std::uint64_t>(v);
  return static_cast<int>((raw >> 52) & 0x7FF) - 1023;
}

// The processor's sine and cosine reduce arguments below 2^63 only.
constexpr double kMaxAngulo = 9223372036854775808.0;

// Only ASCII a–z are changed; bytes of 0x80 and above are left as they are.
std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Windows-1252 bytes of the text, characters it cannot hold as "?", cut to 100.
std::string formulaText(std::string_view utf8) {
  // The lead byte sets the sequence length (0xF0 and above: 4, 0xE0: 3, 0xC0: 2, otherwise 1). A
  // stray continuation byte is taken on its own, and a sequence cut short at the end is clamped by
  // substr.
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    const auto one = platform::utf8ToCp1252(utf8.substr(i, n));
    // A sequence that does not become exactly one byte is stored as a single '?', so each source
    // character costs one byte.
    bytes += one && one->size() == 1 ? *one : "?";
    i += n;
  }
  // The cut to kMaxTexto applies to the converted bytes, so a stored text is at most 100 bytes
  // plus the marker.
  return upperAscii(bytes.substr(0, TFormula::kMaxTexto)) + kFim;
}

}  // namespace

// A nonzero lookup status gives error 7 and a value of 0.
double TTermoCot::ValorDoTermo(std::int32_t& erro) const {
  int status = 0;
  const double v = quotes_.ValorDoEndereco(id_, status);
  erro = status == 0 ? 0 : kCotacaoInexistente;
  return status == 0 ? v : 0;
}

// A nonzero lookup status gives error 8 and a value of 0.
double TTermoDDEVar::ValorDoTermo(std::int32_t& erro) const {
  int status = 0;
  const double v = vars_.ValorVarDDE(numero_, status);
  erro = status == 0 ? 0 : kVarDDEInexistente;
  return status == 0 ? v : 0;
}

// Nothing is compiled here. Without a host, quotes_ stays null, but criaTermo then rejects plain
// names and DDE names, so no quote step can be compiled to read it.
TFormula::TFormula(std::string_view texto, FormulaHost* host)
    : host_(host), quotes_(host ? &host->quotes() : nullptr), texto_(formulaText(texto)) {}

// The block has a fixed size: byte 0 holds the text length, followed by the text bytes. A length
// above kMaxTexto throws before anything is kept.
TFormula::TFormula(store::Stream& stream, FormulaHost* host) : host_(host), quotes_(host ? &host->quotes() : nullptr) {
  std::array<unsigned char, kStreamBytes> bytes{};
  stream.readOrThrow(bytes.data(), bytes.size(), "fórmula");
  if (bytes[0] > kMaxTexto) throw store::EStoreError("Fórmula com tamanho inválido: " + std::to_string(bytes[0]));
  texto_ = upperAscii(std::string(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]));
  // A text of 100 characters was stored without its end marker.
  if (texto_.empty() || texto_.back() != kFim) texto_ += kFim;
}

TFormula::~TFormula() = default;

// Always writes the full fixed block, zero-filled. For example, "A+B~" is written as length 4
// followed by those four bytes. A text of 100 characters plus its marker is written without the
// marker, and the stream constructor puts it back.
void TFormula::Store(store::Stream& stream) const {
  std::array<unsigned char, kStreamBytes> bytes{};
  const std::size_t n = std::min(texto_.size(), kMaxTexto);
  bytes[0] = static_cast<unsigned char>(n);
  std::copy_n(texto_.begin(), n, bytes.begin() + 1);
  stream.writeOrThrow(bytes.data(), bytes.size(), "fórmula");
}

// After this call, erroCalculo_ is -1 and interpretada_ is false, so Calcula and
// CalculaSeInterpretada do nothing until a new Interpreta.
void TFormula::PoeTexto(std::string_view texto) {
  texto_ = formulaText(texto);
  programa_.clear();
  passos_.clear();
  liberaTermos();
  interpretada_ = false;
  erroCalculo_ = -1;
  erroInterpretacao_ = 0;
}

std::string TFormula::PegaTexto() const { return platform::cp1252ToUtf8(texto_); }

// Terms are numbered from 1, because of the pre-increment in criaTermo and poeConstante, so slot 0
// is never used.
void TFormula::liberaTermos() {
  for (auto& t : termos_) t.reset();
  numTermos_ = 0;
}

// A later error overwrites the code and token of an earlier one. falhou_ stays set until the next
// Interpreta.
void TFormula::registraErro(int code, std::string_view text) {
  erroInterpretacao_ = code;
  tokenComErro_ = std::string(text.substr(0, kMaxToken));
  falhou_ = true;
}

// A text that is only the marker fails without recording any error code.
bool TFormula::Interpreta() {
  falhou_ = false;
  tokenComErro_.clear();
  if (texto_.size() <= 1) return false;
  std::string tokens, program;
  programa_.clear();
  // convert runs only after a scan that succeeded; on any failure programa_ stays empty.
  if (scan(tokens) && convert(tokens, program)) programa_ = std::move(program);
  interpretada_ = !falhou_;
  if (falhou_) return false;
  // compila runs only after both stages succeeded, so fontes_ and termos_ match the program it
  // reads.
  compila();
  erroInterpretacao_ = kOk;
  return true;
}

// After an unknown function name, scanning goes on, so a later error of another kind replaces its
// code and stops the loop. Either way, the final check on falhou_ makes scan fail.
bool TFormula::scan(std::string& tokens) {
  liberaTermos();
  const std::size_t end = texto_.size() - 1;
  std::size_t i = 0;
  while (i < end && !(falhou_ && erroInterpretacao_ != kFuncaoIlegal)) {
    const char c = texto_[i];
    if (isLetter(c)) {
      std::size_t j = i;
      // After '[', every character up to and including ']' is taken, commas included. For example,
      // "VALE[3,MAX]+1" yields the identifier "VALE[3,MAX]" and then '+'.
      while (j < end && identifierChar(texto_[j])) {
        if (texto_[j++] == '[')
          while (j < end && texto_[j++] != ']') {}
      }
      const std::string identifier = texto_.substr(i, std::min(j - i, kMaxIdentificador));
      i = j;
      if (!criaTermo(identifier)) return false;
      // The term's number, not its text, goes into the token string.
      tokens += static_cast<char>(numTermos_);
    } else if (isDigit(c) || c == '.') {
      std::size_t j = i;
      while (j < end && (isDigit(texto_[j]) || texto_[j] == '.' || texto_[j] == 'E')) ++j;
      const std::string number = texto_.substr(i, j - i);
      i = j;
      const auto v = platform::parseDouble(number);
      if (!v) return registraErro(kNumeroInvalido, number), false;
      // Constants take term slots too, so they count against the same limit as named terms.
      if (numTermos_ + 1 >= kMaxTermos) return registraErro(kTermosDemais, ""), false;
      poeConstante(*v);
      tokens += static_cast<char>(numTermos_);
    } else if (isOperator(c) || c == '(' || c == ')') {
      tokens += c;
      ++i;
    } else if (c == '"') {
      std::size_t j = i + 1;
      while (j < end && (isDigit(texto_[j]) || texto_[j] == '/')) ++j;
      const std::string date = texto_.substr(i + 1, j - i - 1);
      // The character just after the date is skipped as its closing quote, whatever it is.
      i = j + 1;
      const std::uint16_t day = store::TextoParaData(date);
      // TextoParaData returns 0 for text it cannot read; otherwise the day number itself becomes
      // the constant.
      if (day == 0) return registraErro(kDataInvalida, date), false;
      if (numTermos_ + 1 >= kMaxTermos) return registraErro(kTermosDemais, ""), false;
      poeConstante(day);
      tokens += static_cast<char>(numTermos_);
    } else if (c == '@') {
      std::size_t j = i + 1;
      while (j < end && isLetter(texto_[j])) ++j;
      const std::string name = texto_.substr(i + 1, j - i - 1);
      i = j;
      char letter = '@';
      for (const auto& f : kFuncoes)
        if (f.nome == name) letter = f.letra;
      // An unknown name is recorded and scanning goes on.
      if (letter == '@') registraErro(kFuncaoIlegal, name);
      tokens += letter;
    } else {
      // Any character without a branch above, a space included, stops the scan with error 4.
      return registraErro(kErroNaFormula, std::string(1, c)), false;
    }
  }
  // convert relies on this marker to empty its operator stack.
  tokens += kFim;
  return !falhou_;
}

// The identifier's shape chooses the kind of term. '|' with '!' makes a DDE variable registered
// through the host, where a runtime_error or number 0 gives error 3. '[' with ']' makes an LP
// value read once now and kept as a constant. Anything else makes a quote address resolved by the
// host, where 0 means unknown. fontes_ records the kind so that compila can read constants and
// quotes directly.
bool TFormula::criaTermo(const std::string& identifier) {
  if (numTermos_ + 1 >= kMaxTermos) return registraErro(kTermosDemais, ""), false;
  std::unique_ptr<TLogTermo> term;
  bool live = true;
  double value = 0;
  // The DDE test comes first, so an identifier that also contains brackets is treated as a DDE
  // variable.
  if (identifier.find('|') != std::string::npos && identifier.find('!') != std::string::npos) {
    std::uint16_t number = 0;
    try {
      if (host_) number = host_->ddeVars().CadastraVarDDE(identifier);
    } catch (const std::runtime_error&) {
      number = 0;  // no conversation could be opened
    }
    if (number == 0) return registraErro(kVarDDEIlegal, identifier), false;
    term = std::make_unique<TTermoDDEVar>(number, host_->ddeVars());
  } else if (identifier.find('[') != std::string::npos && identifier.find(']') != std::string::npos) {
    // Maps lpReference's results 1–4 to compile codes; result 0 is success and never reaches this
    // table.
    static constexpr std::array<int, 5> kErros{0, kArquivoInexistente, kDiaInexistente, kDataInvalida, kTipoInvalido};
    if (const int result = lpReference(identifier, value); result != 0)
      return registraErro(kErros[static_cast<std::size_t>(result)], identifier), false;
    term = std::make_unique<TTermoConst>(value);
    live = false;
  } else {
    const std::uint32_t id = host_ ? host_->EnderecoDoTexto(identifier) : 0;
    if (id == 0) return registraErro(kVariavelDesconhecida, identifier), false;
    term = std::make_unique<TTermoCot>(id, *quotes_);
  }
  termos_[static_cast<std::size_t>(++numTermos_)] = std::move(term);
  Fonte& f = fontes_[static_cast<std::size_t>(numTermos_)];
  // A quote term keeps its address and an LP term keeps its value; DDE terms are marked Outra and
  // are read through the virtual call.
  if (const auto* c = dynamic_cast<const TTermoCot*>(termos_[static_cast<std::size_t>(numTermos_)].get()))
    f = {Fonte::Cotacao, 0, c->id()};
  else if (!live)
    f = {Fonte::Constante, value, 0};
  else
    f = {Fonte::Outra, 0, 0};
  return true;
}

// This function does not check the term limit itself; each caller does so before calling it.
void TFormula::poeConstante(double v) {
  termos_[static_cast<std::size_t>(++numTermos_)] = std::make_unique<TTermoConst>(v);
  fontes_[static_cast<std::size_t>(numTermos_)] = {Fonte::Constante, v, 0};
}

// NAME[WHEN,FIELD]: 0 with the value, 1 no file, 2 no such day, 3 bad date, 4 bad field.
int TFormula::lpReference(const std::string& identifier, double& value) const {
  const std::size_t open = identifier.find('[');
  const std::size_t close = identifier.find(']');
  const std::string inside = identifier.substr(open + 1, std::min<std::size_t>(close - open - 1, 20));
  const std::size_t comma = inside.find(',');
  const std::string when = inside.substr(0, std::min<std::size_t>(comma, 10));
  const std::string field = comma == std::string::npos ? std::string() : inside.substr(comma + 1, 3);
  long day = 0;
  if (when.find('/') == std::string::npos) {
    // N days ago; a day outside the calendar is no date, never a wrapped one.
    if (const auto n = platform::parseInt(when)) day = static_cast<long>(store::Hoje) - std::labs(*n);
    // An unreadable count leaves day at 0, which gives result 3 like an out-of-range day.
    if (day < 1 || day > 65535) day = 0;
  } else {
    day = store::TextoParaData(when);
  }
  if (day == 0) return 3;
  const std::uint16_t businessDay = store::DiaUtilAnterior(static_cast<std::uint16_t>(day));
  int code = 1;
  if (!field.empty()) {
    code = 0;
    for (std::size_t k = 0; k < kCamposLP.size(); ++k)
      if (kCamposLP[k] == field) code = static_cast<int>(k) + 1;
    if (code == 0) return 4;
  }
  // The file name is the text before '[' with ".LP" added, placed in the host's LP directory with
  // a '/' added when it is missing.
  const std::string dir = host_ ? host_->lpDirectory() : std::string();
  const std::string name = store::CompletaNomeComDiretorio(platform::cp1252ToUtf8(identifier.substr(0, open)), ".LP",
                                                           dir.empty() || dir.back() == '/' ? dir : dir + "/");
  return store::ValorLPDoDia(name, businessDay, code, value);
}

// Reorders tokens into postfix with an operator stack; `operand` is true where a value is
// expected. For example, "@SQRT(4)+1" has tokens Q ( t1 ) + t2 ~ and becomes t1 Q t2 +. The
// function letter waits on the stack under its '(' until '+' pops it.
bool TFormula::convert(const std::string& tokens, std::string& program) {
  std::array<char, kMaxOperadores> stack{};
  std::size_t top = 0;
  bool operand = true;
  const auto push = [&](char op) {
    if (top == stack.size()) return registraErro(kPilhaCheia, std::string(1, op)), false;
    stack[top++] = op;
    return true;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const char t = tokens[i];
    if (isTerm(t) || withoutArguments(t)) {
      if (!operand) return registraErro(kOperadorEsperado, ""), false;
      program += t;
      operand = false;
    } else if (t == '(') {
      if (!push(t)) return false;
    } else if (t == ')') {
      for (;;) {
        // A ')' with no '(' left on the stack is error 16.
        if (top == 0) return registraErro(kParentesesAMais, ""), false;
        const char op = stack[--top];
        if (op == '(') break;
        program += op;
      }
      // After ')', an operator must follow, so "2(3)" fails with error 11 at the 3.
      operand = false;
    } else if (t == kFim) {
      while (top > 0) {
        const char op = stack[--top];
        // A '(' still open at the end is error 17.
        if (op == '(') return registraErro(kParentesesAberto, ""), false;
        program += op;
      }
      return true;
    } else if (takesArguments(t) || isOperator(t)) {
      if (takesArguments(t) && (i + 1 >= tokens.size() || tokens[i + 1] != '('))
        return registraErro(kParentesesEsperado, ""), false;
      char op = t;
      // A '-' where a value is expected becomes the prefix minus 'H'. For example, "2*-3" becomes
      // t1 t2 H *.
      if (operand && op == '-') op = 'H';
      // A prefix operator has no left operand to finish first.
      if (op != 'H' && !takesArguments(op))
        while (top > 0 && precedence(stack[top - 1]) >= precedence(op)) program += stack[--top];
      if (!push(op)) return false;
      // "%" ends its operand: an operator comes next.
      operand = op != '%';
    } else {
      return registraErro(kCaracterInvalido, std::string(1, t)), false;
    }
  }
  return true;  // the token text always ends with its marker
}

// A term's value without a virtual call for the common kinds.
double TFormula::valorDoTermo(int k, std::int32_t& erro) const {
  const Fonte& f = fontes_[static_cast<std::size_t>(k)];
  if (f.tipo == Fonte::Constante) return f.valor;
  if (f.tipo == Fonte::Cotacao) {
    int status = 0;
    const double v = quotes_->ValorDoEndereco(f.id, status);
    if (status != 0) erro = kCotacaoInexistente;
    return status == 0 ? v : 0;
  }
  return termos_[static_cast<std::size_t>(k)]->ValorDoTermo(erro);
}

namespace {

// Steps of the compiled program.
enum Passo : std::uint8_t {
  // The order is significant: valoresTomados splits the steps by range, with pushes through
  // kEmpilhaMinuto taking 0 values and kNeg through kDcor taking 1.
  kEmpilhaConst,
  kEmpilhaCot,
  kEmpilhaTermo,
  kEmpilhaHoje,
  kEmpilhaHora,
  kEmpilhaMinuto,
  kNeg,
  kPct,
  kAbs,
  kAtan,
  kCos,
  kSin,
  kExp,
  kLn,
  kRound,
  kSqrt,
  kTrunc,
  kDuteis,
  kDcor,
  kSe,
  kSeK,  // the value when false is the step's constant
  // Two values; each has a form whose right operand is the step's constant,
  // one whose right operand is the step's quote, one that pushes the step's
  // quote and takes the constant as its right operand, and one that pushes
  // the step's quote and takes its second quote as the right operand.
  kSoma,
  kSub,
  kMul,
  kDiv,
  kPot,
  kMenor,
  kIgual,
  kMaior,
  kDif,
  // Each fused block must keep the order kSoma..kDif, because compila reaches its forms by adding
  // the offsets below.
  kSomaK,
  kSubK,
  kMulK,
  kDivK,
  kPotK,
  kMenorK,
  kIgualK,
  kMaiorK,
  kDifK,
  kSomaC,
  kSubC,
  kMulC,
  kDivC,
  kPotC,
  kMenorC,
  kIgualC,
  kMaiorC,
  kDifC,
  kSomaCK,
  kSubCK,
  kMulCK,
  kDivCK,
  kPotCK,
  kMenorCK,
  kIgualCK,
  kMaiorCK,
  kDifCK,
  kSomaCC,
  kSubCC,
  kMulCC,
  kDivCC,
  kPotCC,
  kMenorCC,
  kIgualCC,
  kMaiorCC,
  kDifCC,
  // A push onto a full stack: the term is still read for its zero mark.
  kTermoEPilhaCheia,
  kErroDePilha,
  kNada,
};
// Each block has nine steps, so these offsets are 9, 18, 27 and 36. For example, kDiv +
// kCotacaoComCotacao is kDivCC.
constexpr int kComConstante = kSomaK - kSoma;
constexpr int kComCotacao = kSomaC - kSoma;
constexpr int kCotacaoComConstante = kSomaCK - kSoma;
constexpr int kCotacaoComCotacao = kSomaCC - kSoma;

// The step of a program letter that is no term; kNada for "," and the rest.
Passo passoDaLetra(char b) {
  switch (b) {
    case 'J': return kEmpilhaHoje;
    // MEM is compiled as a plain constant push and reads no term.
    case 'M': return kEmpilhaConst;
    case 'O': return kEmpilhaHora;
    case 'N': return kEmpilhaMinuto;
    case 'H': return kNeg;
    case '%': return kPct;
    case 'B': return kAbs;
    case 'A': return kAtan;
    case 'C': return kCos;
    case 'S': return kSin;
    case 'E': return kExp;
    case 'L': return kLn;
    case 'R': return kRound;
    case 'Q': return kSqrt;
    case 'T': return kTrunc;
    case 'U': return kDuteis;
    case 'D': return kDcor;
    case 'I': return kSe;
    case '+': return kSoma;
    case '-': return kSub;
    case '*': return kMul;
    case '/': return kDiv;
    case '^': return kPot;
    case '<': return kMenor;
    case '=': return kIgual;
    case '>': return kMaior;
    case '#': return kDif;
    default: return kNada;
  }
}

// kSe takes three values: the condition, the value when true and the value when false.
int valoresTomados(Passo p) { return p <= kEmpilhaMinuto ? 0 : p < kSe ? 1 : p == kSe ? 3 : 2; }

// 1 / k when k is a power of two whose reciprocal is a normal number, else 0.
double inversoExato(double k) {
  const auto raw = std::bit_cast<std::uint64_t>(k);
  const double inverso = 1 / k;
  return (raw & 0xFFFFFFFFFFFFFull) == 0 && std::isnormal(k) && std::isnormal(inverso) ? inverso : 0;
}

// A quote into `v`, marking a zero; false once its asset is gone.
[[gnu::always_inline]] inline bool cota(const AssetIndex& quotes, std::uint32_t id, double& v, bool& zero) {
  int status = 0;
  // v is written even when the lookup fails; any value read as 0 sets the zero mark.
  v = quotes.ValorDoEndereco(id, status);
  zero |= v == 0;
  return status == 0;
}

// A two-value operation on `l`; the evaluation error, 0 when none.
// `inverso`: 1 / r when that is exact, else 0.
template <Passo Op>
[[gnu::always_inline]] inline std::int32_t opera(double& l, double r, double inverso = 0) {
  // Comparisons yield 1 or 0 and skip the finite check.
  if constexpr (Op == kMenor) {
    l = l < r;
  } else if constexpr (Op == kIgual) {
    l = l == r;
  } else if constexpr (Op == kMaior) {
    l = l > r;
  } else if constexpr (Op == kDif) {
    l = l != r;
  } else {
    if constexpr (Op == kSoma) {
      l += r;
    } else if constexpr (Op == kSub) {
      l -= r;
    } else if constexpr (Op == kMul) {
      // The exponents are checked before multiplying. For example, 2^64 times 2^63 gives 64 + 63 =
      // 127 and is reported as overflow.
      if (exponentOf(l) + exponentOf(r) >= 127) return kOverflow;
      l *= r;
    } else if constexpr (Op == kDiv) {
      if (r == 0) return kDivisaoPorZero;
      if (exponentOf(r) < -128 || exponentOf(r) - exponentOf(l) < -125) return kOverflow;
      // A power of two's exact reciprocal gives the quotient's very bits.
      l = inverso != 0 ? l * inverso : l / r;
    } else {
      // A base of 0 or below is rejected even for a whole-number exponent, so (-2)^2 is error 5.
      if (l <= 0) return kExpNegativo;
      // The power is computed as exp(ln l · r), so 2^3 comes out as exp(2.079…) and can differ
      // from 8 in its last bits.
      const double p = std::log(l) * r;
      if (p < -88 || p > 88) return kOverflow;
      l = std::exp(p);
    }
    // Every result must be a number (1E308+1E308 is not); the functions keep
    // finite arguments finite.
    if (!std::isfinite(l)) return kOverflow;
  }
  return 0;
}

}  // namespace

// The stack depth of every step is known here, so evaluation checks none: a
// step that would take more values than there are, or push onto a full stack,
// becomes error 4 in its place, as does a program that leaves other than one value.
void TFormula::compila() {
  passos_.clear();
  int depth = 0;
  for (const char b : programa_) {
    Passo p = passoDaLetra(b);
    if (isTerm(b)) {
      const auto tipo = fontes_[static_cast<std::size_t>(b)].tipo;
      p = tipo == Fonte::Constante ? kEmpilhaConst : tipo == Fonte::Cotacao ? kEmpilhaCot : kEmpilhaTermo;
    }
    if (p == kNada) continue;
    const int takes = valoresTomados(p);
    // A push needs room below kMaxPilha, and an operation needs at least as many values as it
    // takes. The check comes before passos_.back() is used, so that call never sees an empty
    // vector.
    if ((takes == 0 && depth == kMaxPilha) || depth < takes) {
      if (p == kEmpilhaCot || p == kEmpilhaTermo)
        passos_.push_back({kTermoEPilhaCheia, static_cast<std::uint8_t>(b), 0, 0, 0, 0});
      passos_.push_back({kErroDePilha, 0, 0, 0, 0, 0});
      return;
    }
    depth += takes == 0 ? 1 : 1 - takes;
    if (takes == 2 && (passos_.back().op == kEmpilhaConst || passos_.back().op == kEmpilhaCot)) {
      Instrucao& right = passos_.back();
      // Only an unchanged quote push can be folded, so a step that is already fused is never fused
      // again. For example, "B+A*2" gives kMulCK(A,2) followed by a plain kSoma.
      const bool quotePushedBefore = passos_.size() >= 2 && passos_[passos_.size() - 2].op == kEmpilhaCot;
      if (quotePushedBefore) {
        // Both operands in one step.
        const Instrucao operand = right;
        passos_.pop_back();
        Instrucao& step = passos_.back();
        if (operand.op == kEmpilhaConst) {
          step.op = static_cast<std::uint8_t>(p + kCotacaoComConstante);
          step.k = operand.k;
        } else {
          step.op = static_cast<std::uint8_t>(p + kCotacaoComCotacao);
          step.id2 = operand.id;
        }
      } else {
        right.op = static_cast<std::uint8_t>(p + (right.op == kEmpilhaConst ? kComConstante : kComCotacao));
      }
      // Only a constant divisor gets a nonzero inverso; a quote push has k of 0, for which
      // inversoExato returns 0.
      if (p == kDiv) passos_.back().inverso = inversoExato(passos_.back().k);
      continue;
    }
    // @IF with a constant false value: the constant push becomes kSeK, which keeps that constant
    // in k.
    if (p == kSe && passos_.back().op == kEmpilhaConst) {
      passos_.back().op = kSeK;
      continue;
    }
    Instrucao& step = passos_.emplace_back();
    step.op = p;
    if (isTerm(b)) {
      const Fonte& f = fontes_[static_cast<std::size_t>(b)];
      step.termo = static_cast<std::uint8_t>(b);
      step.id = f.id;
      step.k = f.valor;
    }
  }
  // A program that leaves anything other than exactly one value ends in a stack error step.
  if (depth != 1) passos_.push_back({kErroDePilha, 0, 0, 0, 0, 0});
}

bool TFormula::Calcula() {
  // The zero mark is reset on every call, including one made before a compile.
  temTermoZerado_ = false;
  if (!interpretada_) return false;
  erroCalculo_ = 0;
  // The top of the stack lives in `x`, the values below it in `stack`, local so
  // evaluations never share it: slot 0 takes the empty top of the first push,
  // and one slot more the push that finds the stack full.
  std::array<double, kMaxPilha + 2> stack;
  double* below = stack.data();
  double x = 0;
  std::int32_t error = 0;
  bool zero = false;
  const auto minute = [this] { return host_ ? host_->minuteOfDay() : clockMinute(0); };
  double r = 0;
  for (const Instrucao& p : passos_) {
    switch (p.op) {
      // Push steps use `continue` and skip the error check; those that can fail use `break`
      // instead.
      case kEmpilhaConst: *++below = x, x = p.k; continue;
      case kEmpilhaCot:
        *++below = x;
        // below is advanced before the read, so a failed lookup still leaves the stack one deeper
        // when the loop stops.
        if (!cota(*quotes_, p.id, x, zero)) {
          error = kCotacaoInexistente;
          break;
        }
        continue;
      case kEmpilhaTermo: {
        std::int32_t e = 0;
        const double v = termos_[p.termo]->ValorDoTermo(e);
        zero |= v == 0;
        // A DDE term is pushed only after a read that succeeded, unlike a quote push.
        if ((error = e) != 0) break;
        *++below = x, x = v;
        continue;
      }
      case kEmpilhaHoje: *++below = x, x = store::Hoje; continue;
      // The minute of the day is turned into fractional hours; for example, 570 gives 9.5.
      case kEmpilhaHora: *++below = x, x = minute() / 60.0; continue;
      case kEmpilhaMinuto: *++below = x, x = minute(); continue;
      case kNeg: x = -x; continue;
      case kPct: x /= 100; continue;
      case kAbs: x = std::fabs(x); continue;
      case kAtan: x = std::atan(x); continue;
      case kCos: x = std::fabs(x) < kMaxAngulo ? std::cos(x) : 0; continue;
      case kSin: x = std::fabs(x) < kMaxAngulo ? std::sin(x) : 0; continue;
      case kExp:
        if (x < -88 || x > 88) {
          error = kOverflow;
          break;
        }
        x = std::exp(x);
        continue;
      case kLn:
        // A logarithm of zero or a negative number is reported as code 2, not code 5.
        if (x <= 0) {
          error = kOverflow;
          break;
        }
        x = std::log(x);
        continue;
      // In the default rounding mode, halves go to the even neighbour, so 2.5 gives 2.
      case kRound: x = std::nearbyint(x); continue;
      case kSqrt:
        if (x < 0) {
          error = kRaizNegativa;
          break;
        }
        x = std::sqrt(x);
        continue;
      case kTrunc: x = std::trunc(x); continue;
      case kDuteis:
      case kDcor: {
        // The value is a day number. DUTEIS counts business days from Hoje to that day; DCOR gives
        // the plain difference, so with Hoje at 100, 130 gives 30.
        if (x < 0 || x > 65535) {
          error = kDataCalculo;
          break;
        }
        const auto day = static_cast<std::uint16_t>(std::nearbyint(x));
        x = p.op == kDuteis ? store::DiasUteisEntre(store::Hoje, day) : static_cast<double>(day) - store::Hoje;
        continue;
      }
      case kSe:
        // below[-1] is the condition, below[0] the value when true, and x the value when false.
        x = below[-1] != 0 ? below[0] : x;
        below -= 2;
        continue;
      // *below is the condition and x is the value when true.
      case kSeK: x = *below-- != 0 ? x : p.k; continue;
      // The left operand below the top, the right one on top.
      case kSoma: r = x, x = *below--, error = opera<kSoma>(x, r); break;
      case kSub: r = x, x = *below--, error = opera<kSub>(x, r); break;
      case kMul: r = x, x = *below--, error = opera<kMul>(x, r); break;
      case kDiv: r = x, x = *below--, error = opera<kDiv>(x, r); break;
      case kPot: r = x, x = *below--, error = opera<kPot>(x, r); break;
      case kMenor: r = x, x = *below--, error = opera<kMenor>(x, r); break;
      case kIgual: r = x, x = *below--, error = opera<kIgual>(x, r); break;
      case kMaior: r = x, x = *below--, error = opera<kMaior>(x, r); break;
      case kDif: r = x, x = *below--, error = opera<kDif>(x, r); break;
      // The top and the step's constant.
      case kSomaK: error = opera<kSoma>(x, p.k); break;
      case kSubK: error = opera<kSub>(x, p.k); break;
      case kMulK: error = opera<kMul>(x, p.k); break;
      case kDivK: error = opera<kDiv>(x, p.k, p.inverso); break;
      case kPotK: error = opera<kPot>(x, p.k); break;
      case kMenorK: error = opera<kMenor>(x, p.k); break;
      case kIgualK: error = opera<kIgual>(x, p.k); break;
      case kMaiorK: error = opera<kMaior>(x, p.k); break;
      case kDifK: error = opera<kDif>(x, p.k); break;
      // The top and the step's quote.
      case kSomaC: error = cota(*quotes_, p.id, r, zero) ? opera<kSoma>(x, r) : kCotacaoInexistente; break;
      case kSubC: error = cota(*quotes_, p.id, r, zero) ? opera<kSub>(x, r) : kCotacaoInexistente; break;
      case kMulC: error = cota(*quotes_, p.id, r, zero) ? opera<kMul>(x, r) : kCotacaoInexistente; break;
      case kDivC: error = cota(*quotes_, p.id, r, zero) ? opera<kDiv>(x, r) : kCotacaoInexistente; break;
      case kPotC: error = cota(*quotes_, p.id, r, zero) ? opera<kPot>(x, r) : kCotacaoInexistente; break;
      case kMenorC: error = cota(*quotes_, p.id, r, zero) ? opera<kMenor>(x, r) : kCotacaoInexistente; break;
      case kIgualC: error = cota(*quotes_, p.id, r, zero) ? opera<kIgual>(x, r) : kCotacaoInexistente; break;
      case kMaiorC: error = cota(*quotes_, p.id, r, zero) ? opera<kMaior>(x, r) : kCotacaoInexistente; break;
      case kDifC: error = cota(*quotes_, p.id, r, zero) ? opera<kDif>(x, r) : kCotacaoInexistente; break;
      // The step's quote pushed, then with the step's constant.
      case kSomaCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kSoma>(x, p.k) : kCotacaoInexistente;
        break;
      case kSubCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kSub>(x, p.k) : kCotacaoInexistente;
        break;
      case kMulCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kMul>(x, p.k) : kCotacaoInexistente;
        break;
      case kDivCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kDiv>(x, p.k, p.inverso) : kCotacaoInexistente;
        break;
      case kPotCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kPot>(x, p.k) : kCotacaoInexistente;
        break;
      case kMenorCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kMenor>(x, p.k) : kCotacaoInexistente;
        break;
      case kIgualCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kIgual>(x, p.k) : kCotacaoInexistente;
        break;
      case kMaiorCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kMaior>(x, p.k) : kCotacaoInexistente;
        break;
      case kDifCK:
        *++below = x, error = cota(*quotes_, p.id, x, zero) ? opera<kDif>(x, p.k) : kCotacaoInexistente;
        break;
      // The step's quote pushed, then with its second quote.
      case kSomaCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kSoma>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kSubCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kSub>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kMulCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kMul>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kDivCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kDiv>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kPotCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kPot>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kMenorCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kMenor>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kIgualCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kIgual>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kMaiorCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kMaior>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kDifCC:
        *++below = x, error = cota(*quotes_, p.id, x, zero) && cota(*quotes_, p.id2, r, zero) ? opera<kDif>(x, r)
                                                                                              : kCotacaoInexistente;
        break;
      case kTermoEPilhaCheia: {
        std::int32_t ignored = 0;
        zero |= valorDoTermo(p.termo, ignored) == 0;
        continue;
      }
      case kErroDePilha: error = kPilha; break;
      default: __builtin_unreachable();  // compila writes no other step
    }
    // On error, the zero mark is still published and valor_ keeps the last good result.
    if (error != 0) {
      temTermoZerado_ = zero;
      erroCalculo_ = error;
      return false;
    }
  }
  temTermoZerado_ = zero;
  valor_ = x;
  return true;
}

bool TFormula::InterpretaECalcula() {
  // interpretada_ also becomes false for an empty text, which Interpreta itself leaves unchanged.
  interpretada_ = Interpreta();
  return interpretada_ && Calcula();
}

void TFormula::CalculaSeInterpretada() {
  if (interpretada_) Calcula();
}

// On error, valor is left untouched and only the code is returned.
std::int32_t TFormula::PegaValor(double& valor) const {
  if (erroCalculo_ == 0) valor = valor_;
  return erroCalculo_;
}

// The message id is compared with the upper 16 bits of each quote term's address. LP constants and
// DDE terms never match.
bool TFormula::UsaCotacao(std::uint32_t message) const {
  const std::uint16_t id = store::messageId(message);
  for (int k = 1; k <= numTermos_; ++k)
    if (const auto* t = dynamic_cast<const TTermoCot*>(termos_[static_cast<std::size_t>(k)].get());
        t && t->id() >> 16 == id)
      return true;
  return false;
}

// Only DDE terms count; a term matches when its registered number equals the message id.
bool TFormula::UsaVarDDE(std::uint32_t message) const {
  const std::uint16_t number = store::messageId(message);
  for (int k = 1; k <= numTermos_; ++k)
    if (const auto* t = dynamic_cast<const TTermoDDEVar*>(termos_[static_cast<std::size_t>(k)].get());
        t && t->numero() == number)
      return true;
  return false;
}

// Code 0, which follows PoeTexto, gives "not compiled". A null slot or an out-of-range code falls
// back to the generic text with the number. The offending token is appended, and the result is cut
// to 50 characters.
std::string TFormula::MensagemInterpretacao() const {
  if (interpretada_) return "Ok";
  static constexpr std::array<const char*, 19> kTextos{"Fórmula não interpretada",
                                                       nullptr,
                                                       "Variável desconhecida:",
                                                       "Var DDE ilegal:",
                                                       "Erro na fórmula",
                                                       "Número inválido:",
                                                       "Data inválida:",
                                                       "Termos demais na fórmula",
                                                       "função ilegal:@",
                                                       "Op Stack Erro 1",
                                                       "Stk Err 2",
                                                       "Operator expected.",
                                                       "Arquivo Inexistente:",
                                                       "Registro de dia inexistente:",
                                                       "Tipo inválido:",
                                                       "( esperado",
                                                       "Extra ) in formula",
                                                       "Extra (",
                                                       "Caracter inválido:"};
  const auto code = static_cast<std::size_t>(erroInterpretacao_);
  const std::string text = code < kTextos.size() && kTextos[code]
                               ? kTextos[code] + platform::cp1252ToUtf8(tokenComErro_)
                               : "Erro na interpretação:" + std::to_string(erroInterpretacao_);
  return store::firstCharacters(text, 50);
}

std::string TFormula::MensagemCalculo() const {
  // -1 comes from PoeTexto, 0 means success, and other values are the evaluation codes; unknown
  // codes get the generic text.
  switch (erroCalculo_) {
    case -1: return "Fórmula não interpretada";
    case 0: return "Ok";
    case 1: return "Divisão por 0";
    case 2: return "Overflow em cálculo";
    case 3: return "Raíz quadrada de número negativo";
    case 4: return "Erro na fórmula (STK)";
    case 5: return "Exp de num negativo";
    case 6: return "Data inválida";
    case 7: return "Referência a cotação inexistente";
    case 8: return "Referência a var. DDE ilegal";
    case 9: return "Reg. de serie LP Inexistente";
    case 10: return "Arq. de serie LP Inexistente";
    default: return "Erro na fórmula";
  }
}

}  // namespace terminal
