/*
 * Compiles a formula text into a postfix program and evaluates it on a small value stack.
 * Interpreta scans the text into a token string in which each term becomes its index byte into
 * termos_ and each function becomes its letter. It then converts the tokens to postfix with an
 * operator stack. Calcula runs the program, reading constants and quotes through fontes_ without a
 * virtual call. Compile errors go to erroInterpretacao_ with the offending token, and evaluation
 * errors go to erroCalculo_. PoeTexto resets all compiled state, so Interpreta must run again
 * before Calcula gives a value.
 */
#include "terminal/formula.h"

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
#include "terminal/terminal_host.h"

namespace terminal {
namespace {

// End marker added to every stored text and to the token string; convert stops when it reaches it.
constexpr char kFim = '~';
constexpr std::size_t kMaxToken = 30;
constexpr std::size_t kMaxIdentificador = 50;
// Depth of the evaluation stack; a push beyond it is error kPilha.
constexpr int kMaxPilha = 9;
// Depth of convert's operator stack; pushing beyond it is kPilhaCheia.
constexpr std::size_t kMaxOperadores = 20;

// Compile codes.
enum : int {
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
// Each function name written after '@' maps to the one-letter opcode used in both the token string
// and the program.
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

// Field names of an LP reference; a name's position plus one is the code passed to ValorLPDoDia.
constexpr std::array<std::string_view, 8> kCamposLP{"FEC", "ABE", "MAX", "MIN", "VOL", "MED", "NEG", "DIA"};

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Brackets and these symbols let quote, DDE and LP names be read as one identifier.
bool identifierChar(char c) {
  return isLetter(c) || isDigit(c) || c == '.' || c == '!' || c == '$' || c == ':' || c == '[' || c == '\\' ||
         c == ']' || c == '_' || c == '|';
}
bool isOperator(char c) {
  return c == '#' || c == '%' || c == '*' || c == '+' || c == ',' || c == '-' || c == '/' || c == '<' || c == '=' ||
         c == '>' || c == '^';
}
// Functions written with a parenthesised argument list.
bool takesArguments(char c) { return (c >= 'A' && c <= 'E') || c == 'I' || c == 'L' || (c >= 'Q' && c <= 'U'); }
// Functions that take no arguments and stand as operands.
bool withoutArguments(char c) { return c == 'J' || c == 'M' || c == 'N' || c == 'O'; }
// Bytes 1 to 31 in a token or program string are term indices, not characters.
bool isTerm(char c) { return c >= 1 && c <= 31; }

// Higher binds tighter. '(' is 0, so nothing pops past it. ',' is 1, so each comma pops everything
// down to the enclosing parenthesis, as in @IF(A>B,1,2).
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
  // 8.0 is 2^3 and gives 3; 0.0 gives -1023.
  const auto raw = std::bit_cast<std::uint64_t>(v);
  return static_cast<int>((raw >> 52) & 0x7FF) - 1023;
}

// The processor's sine and cosine reduce arguments below 2^63 only.
constexpr double kMaxAngulo = 9223372036854775808.0;

// Only ASCII letters change; bytes above 127 stay as they are.
std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Windows-1252 bytes of the text, characters it cannot hold as "?", cut to 100.
std::string formulaText(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    // The lead byte gives the length of the UTF-8 sequence, and each sequence becomes one byte.
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    const auto one = platform::utf8ToCp1252(utf8.substr(i, n));
    // A character that maps to other than exactly one byte also becomes '?', so each character
    // takes one byte.
    bytes += one && one->size() == 1 ? *one : "?";
    i += n;
  }
  // The text is uppercased after conversion and cut to kMaxTexto bytes before the end marker is
  // added.
  return upperAscii(bytes.substr(0, TFormula::kMaxTexto)) + kFim;
}

}  // namespace

// Any nonzero status from the host becomes error 7, with the value 0.
double TTermoCot::ValorDoTermo(std::int32_t& erro) const {
  int status = 0;
  const double v = host_.ValorDoEndereco(id_, status);
  erro = status == 0 ? 0 : kCotacaoInexistente;
  return status == 0 ? v : 0;
}

// Any nonzero status becomes error 8, with the value 0.
double TTermoDDEVar::ValorDoTermo(std::int32_t& erro) const {
  int status = 0;
  const double v = vars_.ValorVarDDE(numero_, status);
  erro = status == 0 ? 0 : kVarDDEInexistente;
  return status == 0 ? v : 0;
}

TFormula::TFormula(std::string_view texto, TerminalHost* host) : host_(host), texto_(formulaText(texto)) {}

// Reads a fixed block of kStreamBytes: a length byte, then the text.
TFormula::TFormula(store::Stream& stream, TerminalHost* host) : host_(host) {
  std::array<unsigned char, kStreamBytes> bytes{};
  stream.readOrThrow(bytes.data(), bytes.size(), "fórmula");
  // A length above kMaxTexto cannot come from Store and is refused.
  if (bytes[0] > kMaxTexto) throw store::EStoreError("Fórmula com tamanho inválido: " + std::to_string(bytes[0]));
  texto_ = upperAscii(std::string(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]));
  // A text of 100 characters was stored without its end marker.
  if (texto_.empty() || texto_.back() != kFim) texto_ += kFim;
}

TFormula::~TFormula() = default;

// At most kMaxTexto bytes are written, so a text of that many characters loses its end marker; the
// reading constructor puts it back.
void TFormula::Store(store::Stream& stream) const {
  std::array<unsigned char, kStreamBytes> bytes{};
  const std::size_t n = std::min(texto_.size(), kMaxTexto);
  bytes[0] = static_cast<unsigned char>(n);
  std::copy_n(texto_.begin(), n, bytes.begin() + 1);
  stream.writeOrThrow(bytes.data(), bytes.size(), "fórmula");
}

// An erroCalculo_ of -1 makes MensagemCalculo report an uninterpreted formula until a new compile
// and evaluation.
void TFormula::PoeTexto(std::string_view texto) {
  texto_ = formulaText(texto);
  programa_.clear();
  liberaTermos();
  interpretada_ = false;
  erroCalculo_ = -1;
  erroInterpretacao_ = 0;
}

std::string TFormula::PegaTexto() const { return platform::cp1252ToUtf8(texto_); }

// Frees the term objects and clears the term count and the mask of live terms. The fontes_ entries
// are overwritten as new terms are added.
void TFormula::liberaTermos() {
  for (auto& t : termos_) t.reset();
  numTermos_ = 0;
  vivos_ = 0;
}

// Only the first kMaxToken characters of the token are kept for the message. falhou_ makes
// Interpreta report failure.
void TFormula::registraErro(int code, std::string_view text) {
  erroInterpretacao_ = code;
  tokenComErro_ = std::string(text.substr(0, kMaxToken));
  falhou_ = true;
}

bool TFormula::Interpreta() {
  falhou_ = false;
  tokenComErro_.clear();
  // A formula that is only the end marker compiles to nothing and leaves the error codes
  // unchanged.
  if (texto_.size() <= 1) return false;
  std::string tokens, program;
  programa_.clear();
  // programa_ takes the new program only when both passes succeed; otherwise it stays empty.
  if (scan(tokens) && convert(tokens, program)) programa_ = std::move(program);
  interpretada_ = !falhou_;
  if (falhou_) return false;
  erroInterpretacao_ = kOk;
  return true;
}

bool TFormula::scan(std::string& tokens) {
  liberaTermos();
  // end indexes the end marker, which is never scanned.
  const std::size_t end = texto_.size() - 1;
  std::size_t i = 0;
  // Scanning goes on after an unknown function name, so the rest of the text is still checked; any
  // other error stops it.
  while (i < end && !(falhou_ && erroInterpretacao_ != kFuncaoIlegal)) {
    const char c = texto_[i];
    if (isLetter(c)) {
      std::size_t j = i;
      while (j < end && identifierChar(texto_[j])) {
        // Text inside brackets is taken whole, so an LP reference such as ABC[3,FEC] stays one
        // identifier despite its comma.
        if (texto_[j++] == '[')
          while (j < end && texto_[j++] != ']') {}
      }
      // The identifier is cut to kMaxIdentificador characters, although i skips all of it.
      const std::string identifier = texto_.substr(i, std::min(j - i, kMaxIdentificador));
      i = j;
      if (!criaTermo(identifier)) return false;
      // After criaTermo, numTermos_ is the new term's index, and that index stands for the term in
      // the token string.
      tokens += static_cast<char>(numTermos_);
    } else if (isDigit(c) || c == '.') {
      // A number runs over digits, points and E, as in 1.5E3. A sign after E is not part of it.
      std::size_t j = i;
      while (j < end && (isDigit(texto_[j]) || texto_[j] == '.' || texto_[j] == 'E')) ++j;
      const std::string number = texto_.substr(i, j - i);
      i = j;
      const auto v = platform::parseDouble(number);
      if (!v) return registraErro(kNumeroInvalido, number), false;
      // The new term's index must stay below kMaxTermos.
      if (numTermos_ + 1 >= kMaxTermos) return registraErro(kTermosDemais, ""), false;
      poeConstante(*v);
      tokens += static_cast<char>(numTermos_);
    } else if (isOperator(c) || c == '(' || c == ')') {
      tokens += c;
      ++i;
    } else if (c == '"') {
      // A date is written between double quotes using digits and slashes only. i then skips one
      // more character, the closing quote.
      std::size_t j = i + 1;
      while (j < end && (isDigit(texto_[j]) || texto_[j] == '/')) ++j;
      const std::string date = texto_.substr(i + 1, j - i - 1);
      i = j + 1;
      // A result of 0 means the text is no date; otherwise the day number becomes a constant term.
      const std::uint16_t day = store::TextoParaData(date);
      if (day == 0) return registraErro(kDataInvalida, date), false;
      if (numTermos_ + 1 >= kMaxTermos) return registraErro(kTermosDemais, ""), false;
      poeConstante(day);
      tokens += static_cast<char>(numTermos_);
    } else if (c == '@') {
      std::size_t j = i + 1;
      while (j < end && isLetter(texto_[j])) ++j;
      const std::string name = texto_.substr(i + 1, j - i - 1);
      i = j;
      // For an unknown name, '@' stays in the token string, and the recorded error fails the
      // compile at the end of scan.
      char letter = '@';
      for (const auto& f : kFuncoes)
        if (f.nome == name) letter = f.letra;
      // An unknown name is recorded and scanning goes on.
      if (letter == '@') registraErro(kFuncaoIlegal, name);
      tokens += letter;
    } else {
      return registraErro(kErroNaFormula, std::string(1, c)), false;
    }
  }
  tokens += kFim;
  return !falhou_;
}

bool TFormula::criaTermo(const std::string& identifier) {
  // The term kind follows from the characters of the name. '|' and '!' together make a DDE
  // variable, '[' and ']' an LP value, and anything else a quote address from the host.
  if (numTermos_ + 1 >= kMaxTermos) return registraErro(kTermosDemais, ""), false;
  std::unique_ptr<TLogTermo> term;
  bool live = true;
  double value = 0;
  if (identifier.find('|') != std::string::npos && identifier.find('!') != std::string::npos) {
    std::uint16_t number = 0;
    try {
      // A registration that returns 0 or throws a runtime_error ends as kVarDDEIlegal. Without a
      // host, the number stays 0.
      if (host_) number = host_->ddeVars().CadastraVarDDE(identifier);
    } catch (const std::runtime_error&) {
      number = 0;  // no conversation could be opened
    }
    if (number == 0) return registraErro(kVarDDEIlegal, identifier), false;
    term = std::make_unique<TTermoDDEVar>(number, host_->ddeVars());
  } else if (identifier.find('[') != std::string::npos && identifier.find(']') != std::string::npos) {
    // Maps lpReference's results 1 to 4 to compile codes; for example, 2 becomes kDiaInexistente.
    static constexpr std::array<int, 5> kErros{0, kArquivoInexistente, kDiaInexistente, kDataInvalida, kTipoInvalido};
    if (const int result = lpReference(identifier, value); result != 0)
      return registraErro(kErros[static_cast<std::size_t>(result)], identifier), false;
    // An LP value is read once, here, and kept as a constant that is not live.
    term = std::make_unique<TTermoConst>(value);
    live = false;
  } else {
    // Without a host, no quote can be found and the name is unknown.
    const std::uint32_t id = host_ ? host_->EnderecoDoTexto(identifier) : 0;
    if (id == 0) return registraErro(kVariavelDesconhecida, identifier), false;
    term = std::make_unique<TTermoCot>(id, *host_);
  }
  // Terms are stored from index 1, so index 0 is never used as a term.
  termos_[static_cast<std::size_t>(++numTermos_)] = std::move(term);
  // fontes_ caches each term's kind so that valorDoTermo can skip the virtual call for quotes and
  // constants.
  Fonte& f = fontes_[static_cast<std::size_t>(numTermos_)];
  if (const auto* c = dynamic_cast<const TTermoCot*>(termos_[static_cast<std::size_t>(numTermos_)].get()))
    f = {Fonte::Cotacao, 0, c->id()};
  else if (!live)
    f = {Fonte::Constante, value, 0};
  else
    f = {Fonte::Outra, 0, 0};
  // Bit k of vivos_ marks term k as live (a quote or a DDE variable); Calcula uses it to detect a
  // zero reading.
  if (live) vivos_ |= 1u << numTermos_;
  return true;
}

// Callers check kMaxTermos first. Number and date constants are never marked live.
void TFormula::poeConstante(double v) {
  termos_[static_cast<std::size_t>(++numTermos_)] = std::make_unique<TTermoConst>(v);
  fontes_[static_cast<std::size_t>(numTermos_)] = {Fonte::Constante, v, 0};
}

// NAME[WHEN,FIELD]: 0 with the value, 1 no file, 2 no such day, 3 bad date, 4 bad field.
int TFormula::lpReference(const std::string& identifier, double& value) const {
  const std::size_t open = identifier.find('[');
  const std::size_t close = identifier.find(']');
  // At most 20 characters between the brackets are used. In ABC[3,FEC], inside is 3,FEC, when is 3
  // and field is FEC.
  const std::string inside = identifier.substr(open + 1, std::min<std::size_t>(close - open - 1, 20));
  const std::size_t comma = inside.find(',');
  const std::string when = inside.substr(0, std::min<std::size_t>(comma, 10));
  const std::string field = comma == std::string::npos ? std::string() : inside.substr(comma + 1, 3);
  long day = 0;
  // Without a slash, WHEN counts days back from today, so 3 and -3 both mean three days ago.
  if (when.find('/') == std::string::npos) {
    // N days ago; a day outside the calendar is no date, never a wrapped one.
    if (const auto n = platform::parseInt(when)) day = static_cast<long>(store::Hoje) - std::labs(*n);
    if (day < 1 || day > 65535) day = 0;
  } else {
    // With a slash, WHEN is a date text, and a text that is no date gives 0.
    day = store::TextoParaData(when);
  }
  if (day == 0) return 3;
  // The day is passed through DiaUtilAnterior before the file is read.
  const std::uint16_t businessDay = store::DiaUtilAnterior(static_cast<std::uint16_t>(day));
  // Without a field the code is 1, the same as FEC.
  int code = 1;
  if (!field.empty()) {
    code = 0;
    for (std::size_t k = 0; k < kCamposLP.size(); ++k)
      if (kCamposLP[k] == field) code = static_cast<int>(k) + 1;
    if (code == 0) return 4;
  }
  // The LP folder comes from the host with a '/' added when it is missing, and the name gets the
  // .LP extension.
  const std::string dir = host_ ? host_->dirLPs : std::string();
  const std::string name = store::CompletaNomeComDiretorio(platform::cp1252ToUtf8(identifier.substr(0, open)), ".LP",
                                                           dir.empty() || dir.back() == '/' ? dir : dir + "/");
  return store::ValorLPDoDia(name, businessDay, code, value);
}

// Converts tokens to postfix: operands go straight to the program, and operators wait on a stack.
// operand tells whether an operand is expected next, which separates unary minus from binary minus
// and rejects two operands in a row. For example, the terms 1+2*3 give 1 2 3 * +.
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
      // A ')' outputs operators down to its '('; if the stack has no '(', the ')' is extra.
      for (;;) {
        if (top == 0) return registraErro(kParentesesAMais, ""), false;
        const char op = stack[--top];
        if (op == '(') break;
        program += op;
      }
      operand = false;
    } else if (t == kFim) {
      // At the end marker, any '(' still on the stack was never closed.
      while (top > 0) {
        const char op = stack[--top];
        if (op == '(') return registraErro(kParentesesAberto, ""), false;
        program += op;
      }
      return true;
    } else if (takesArguments(t) || isOperator(t)) {
      // A function letter must be followed directly by '('.
      if (takesArguments(t) && (i + 1 >= tokens.size() || tokens[i + 1] != '('))
        return registraErro(kParentesesEsperado, ""), false;
      char op = t;
      // A '-' where an operand is expected is unary minus, coded 'H'.
      if (operand && op == '-') op = 'H';
      // A prefix operator has no left operand to finish first.
      if (op != 'H' && !takesArguments(op))
        while (top > 0 && precedence(stack[top - 1]) >= precedence(op)) program += stack[--top];
      // Functions are pushed without popping anything, so they leave the stack only after their
      // argument list closes. For example, @SQRT(4) gives 4 Q.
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
    const double v = host_->ValorDoEndereco(f.id, status);
    if (status != 0) erro = kCotacaoInexistente;
    return status == 0 ? v : 0;
  }
  // DDE variables and any other kind of term go through the virtual call.
  return termos_[static_cast<std::size_t>(k)]->ValorDoTermo(erro);
}

// Runs the postfix program on at most kMaxPilha values. Each operator works in place on the top
// through x; a binary operator writes into x[-1] and drops one value. temTermoZerado_ records
// whether a live term read as 0.
bool TFormula::Calcula() {
  temTermoZerado_ = false;
  if (!interpretada_) return false;
  erroCalculo_ = 0;
  std::array<double, kMaxPilha> stack;  // local: evaluations never share it
  int top = 0;
  std::int32_t error = 0;
  // The minute of day is read once, so HORA and MINUTO agree within one evaluation.
  const int minute = host_ ? host_->minuteOfDay() : clockMinute(0);
  // A pop from an empty stack and a push onto a full one are error 4.
  const auto needs = [&](int values) {
    if (top < values) error = kPilha;
    return top >= values;
  };
  const auto push = [&](double v) {
    if (top == kMaxPilha) {
      error = kPilha;
      return;
    }
    stack[static_cast<std::size_t>(top++)] = v;
  };
  for (const char b : programa_) {
    // needs checks the depth before x is used.
    double* const x = stack.data() + top - 1;  // the top, when there is one
    if (isTerm(b)) {
      std::int32_t e = 0;
      const double v = valorDoTermo(b, e);
      if (e != 0) error = e;
      // Only live terms raise the flag; a constant 0 does not.
      if (v == 0 && (vivos_ >> b & 1u)) temTermoZerado_ = true;
      push(v);
    } else {
      switch (b) {
        case 'J': push(store::Hoje); break;
        // MEM always pushes 0.
        case 'M': push(0); break;
        // HORA gives hours with a fraction, so minute 630 gives 10.5.
        case 'O': push(minute / 60.0); break;
        case 'N': push(minute); break;
        case 'H':
          if (needs(1)) *x = -*x;
          break;
        case '%':
          if (needs(1)) *x /= 100;
          break;
        case 'B':
          if (needs(1)) *x = std::fabs(*x);
          break;
        case 'A':
          if (needs(1)) *x = std::atan(*x);
          break;
        case 'C':
          // Arguments of size 2^63 or more give 0 instead of calling cos or sin.
          if (needs(1)) *x = std::fabs(*x) < kMaxAngulo ? std::cos(*x) : 0;
          break;
        case 'S':
          if (needs(1)) *x = std::fabs(*x) < kMaxAngulo ? std::sin(*x) : 0;
          break;
        case 'E':
          if (!needs(1)) break;
          // An exponent beyond 88 in size counts as overflow, as in @EXP(89).
          if (*x < -88 || *x > 88)
            error = kOverflow;
          else
            *x = std::exp(*x);
          break;
        case 'L':
          if (!needs(1)) break;
          // The log of zero or of a negative number is reported as overflow.
          if (*x <= 0)
            error = kOverflow;
          else
            *x = std::log(*x);
          break;
        case 'R':
          // nearbyint uses the current rounding mode, which by default rounds halves to even, so
          // 2.5 gives 2.
          if (needs(1)) *x = std::nearbyint(*x);
          break;
        case 'Q':
          if (!needs(1)) break;
          if (*x < 0)
            error = kRaizNegativa;
          else
            *x = std::sqrt(*x);
          break;
        case 'T':
          if (needs(1)) *x = std::trunc(*x);
          break;
        case 'U':
        case 'D': {
          if (!needs(1)) break;
          // The day must fit the 16-bit calendar. DCOR gives calendar days from today, and DUTEIS
          // the count from DiasUteisEntre.
          if (*x < 0 || *x > 65535) {
            error = kDataCalculo;
            break;
          }
          const auto day = static_cast<std::uint16_t>(std::nearbyint(*x));
          *x = b == 'U' ? store::DiasUteisEntre(store::Hoje, day) : static_cast<double>(day) - store::Hoje;
          break;
        }
        case 'I':
          if (!needs(3)) break;
          // IF leaves the second value when the first is nonzero, else the third, so @IF(1,5,7)
          // gives 5. Both branches were evaluated before this point.
          x[-2] = x[-2] != 0 ? x[-1] : x[0];
          top -= 2;
          break;
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '<':
        case '=':
        case '>':
        case '#': {
          if (!needs(2)) break;
          const double r = x[0];
          // l refers to the slot under the top, so the result replaces the left operand in place.
          double& l = x[-1];
          --top;
          switch (b) {
            case '+': l += r; break;
            case '-': l -= r; break;
            // Comparisons give 1 or 0, and '#' means not equal.
            case '<': l = l < r; break;
            case '>': l = l > r; break;
            case '=': l = l == r; break;
            case '#': l = l != r; break;
            case '*':
              // Overflow is reported when the binary exponents add up to 127 or more, as with 2^64
              // times 2^63.
              if (exponentOf(l) + exponentOf(r) >= 127) error = kOverflow;
              l *= r;
              break;
            case '/':
              // A divisor of zero is error 1. A divisor below 2^-128, or one far smaller than the
              // dividend, counts as overflow.
              if (r == 0)
                error = kDivisaoPorZero;
              else if (exponentOf(r) < -128 || exponentOf(r) - exponentOf(l) < -125)
                error = kOverflow;
              else
                l /= r;
              break;
            case '^':
              // Powers are computed as exp(r·ln l), so the base must be positive; 2^3 is exp(3·ln
              // 2) = 8.
              if (l <= 0) {
                error = kExpNegativo;
              } else {
                const double p = std::log(l) * r;
                if (p < -88 || p > 88)
                  error = kOverflow;
                else
                  l = std::exp(p);
              }
              break;
          }
          // Every result must be a number (1E308+1E308 is not); the
          // functions keep finite arguments finite.
          if (error == 0 && !std::isfinite(l)) error = kOverflow;
          break;
        }
        default: break;  // "," separates arguments only
      }
    }
    if (error != 0) {
      erroCalculo_ = error;
      return false;
    }
  }
  // Exactly one value: anything left below it is a formula that lost operators.
  if (top != 1) {
    erroCalculo_ = kPilha;
    return false;
  }
  valor_ = stack[0];
  return true;
}

// Interpreta's result also becomes interpretada_, so a failed compile makes later Calcula calls
// return false.
bool TFormula::InterpretaECalcula() {
  interpretada_ = Interpreta();
  return interpretada_ && Calcula();
}

void TFormula::CalculaSeInterpretada() {
  if (interpretada_) Calcula();
}

// valor is left untouched unless the last evaluation succeeded. The return value is the evaluation
// code, which is -1 after PoeTexto.
std::int32_t TFormula::PegaValor(double& valor) const {
  if (erroCalculo_ == 0) valor = valor_;
  return erroCalculo_;
}

// The message's id is compared with the high 16 bits of each quote term's address.
bool TFormula::UsaCotacao(std::uint32_t message) const {
  const std::uint16_t id = store::messageId(message);
  for (int k = 1; k <= numTermos_; ++k)
    if (const auto* t = dynamic_cast<const TTermoCot*>(termos_[static_cast<std::size_t>(k)].get());
        t && t->id() >> 16 == id)
      return true;
  return false;
}

// A DDE variable matches when its registration number equals the message id.
bool TFormula::UsaVarDDE(std::uint32_t message) const {
  const std::uint16_t number = store::messageId(message);
  for (int k = 1; k <= numTermos_; ++k)
    if (const auto* t = dynamic_cast<const TTermoDDEVar*>(termos_[static_cast<std::size_t>(k)].get());
        t && t->numero() == number)
      return true;
  return false;
}

std::string TFormula::MensagemInterpretacao() const {
  if (interpretada_) return "Ok";
  // Indexed by compile code, where 0 is a formula never interpreted. A code without a text falls
  // back to the numbered message.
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
  // Messages are cut to 50 characters.
  return store::firstCharacters(text, 50);
}

std::string TFormula::MensagemCalculo() const {
  // Texts for the evaluation codes. PoeTexto sets -1, and any unlisted code gives the generic
  // formula error.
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
