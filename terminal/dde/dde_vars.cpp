/*
 * Turns SERVER|TOPIC!ITEM references into variables that subscribe through DdeManager, read a
 * number from each packet of their item, and go away when their conversation is lost.
 * CadastraVarDDE registers a variable or reuses an equal one. TrataDados stores the value and
 * posts DdeVarChanged, and ValorVarDDE reads it back. The collection's destructor unsubscribes
 * every variable so the manager keeps no pointer to a destroyed sink.
 */
#include "terminal/dde/dde_vars.h"

#include <algorithm>
#include <stdexcept>

#include "platform/case_fold.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "store/series/imsg_queue.h"
#include "terminal/assets/terminal_codes.h"

namespace terminal {

// The object's name is item, topic and server joined in that order.
TDDEVar::TDDEVar(std::string_view server, std::string_view topic, std::string_view item)
    : TWObject(std::string(item) + std::string(topic) + std::string(server)),
      server_(server),
      topic_(topic),
      item_(item) {}

void TDDEVar::TrataDados(CurrentPacket& packet) {
  std::string kept;
  const std::string_view text = packet.text;
  // Only the first 17 characters are scanned, up to a NUL, tab, newline or CR. Commas become
  // points and every other character is dropped, so "R$ 12,5\t9" keeps "12.5".
  for (std::size_t i = 0; i < text.size() && i < 17; ++i) {
    char c = text[i];
    if (c == '\0' || c == '\t' || c == '\n' || c == '\r') break;
    if (c == ',') c = '.';
    // Signs are kept: "-1.5" and "1.5E-3" read as they are written.
    if (kept.size() < 20 && ((c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-'))
      kept += c;
  }
  // Text that does not parse keeps the old value but marks it unavailable; DdeVarChanged is posted
  // in both cases.
  if (const auto x = platform::parseDouble(kept)) {
    value_ = *x;
    unavailable_ = false;
  } else {
    unavailable_ = true;
  }
  PoeIMsg(imsg::DdeVarChanged);
}

TDDEVarCollection::~TDDEVarCollection() {
  for (const auto& v : vars_) manager_.unsubscribe(v.get());
}

std::uint16_t TDDEVarCollection::CadastraVarDDE(std::string_view reference) {
  // References longer than 30 characters are refused before parsing. Square brackets are rewritten
  // as parentheses before the parts are split.
  if (reference.size() > kMaxReference) return 0;
  std::string r(reference);
  std::replace(r.begin(), r.end(), '[', '(');
  std::replace(r.begin(), r.end(), ']', ')');
  const auto bar = r.find('|');
  const auto bang = r.find('!');
  // A '|' must come before the first '!'. In "SRV|TOP!A!B" the item is "A!B", while "S!T|I" is
  // refused.
  if (bar == std::string::npos || bang == std::string::npos || bang < bar) return 0;
  const std::string server = r.substr(0, bar), topic = r.substr(bar + 1, bang - bar - 1), item = r.substr(bang + 1);
  for (const auto& v : vars_)
    if (platform::equalsIgnoreCase(v->server_, server) && platform::equalsIgnoreCase(v->topic_, topic) &&
        platform::equalsIgnoreCase(v->item_, item))
      return v->Id();
  // Assinar returns nullptr only for a service that can have no conversation, and that case
  // raises. Pedir then asks for the current value so the variable need not wait for the first
  // change.
  TDDEClientWindow* w = manager_.Assinar(server, topic, kFormatText, item);
  if (!w) throw std::runtime_error("DDE Var err");
  manager_.Pedir(server, topic, kFormatText, item);
  auto v = std::make_unique<TDDEVar>(server, topic, item);
  v->window_ = w;
  manager_.subscribe(w, item, v.get());
  vars_.push_back(std::move(v));
  return vars_.back()->Id();
}

const TDDEVar* TDDEVarCollection::find(std::uint16_t number) const {
  for (const auto& v : vars_)
    if (v->Id() == number) return v.get();
  return nullptr;
}

double TDDEVarCollection::ValorVarDDE(std::uint16_t number, int& status) const {
  const TDDEVar* v = find(number);
  // Status is 1 both for an unknown number and for a variable that has no valid value yet.
  status = v && !v->unavailable() ? 0 : 1;
  return status == 0 ? v->value() : 0.0;
}

void TDDEVarCollection::DistribuiMensagem(std::uint32_t message) {
  if (store::messageCode(message) != imsg::ConversationLost) return;
  // The message's id is compared with the conversation's number. Each matching variable posts a
  // change and is unsubscribed before erase_if destroys it, and a single beep marks that any were
  // removed.
  const std::uint16_t conversation = store::messageId(message);
  bool removed = false;
  std::erase_if(vars_, [&](const std::unique_ptr<TDDEVar>& v) {
    if (!v->window_ || v->window_->number() != conversation) return false;
    v->PoeIMsg(imsg::DdeVarChanged);
    manager_.unsubscribe(v.get());
    removed = true;
    return true;
  });
  if (removed) platform::dialogs().beep();
}

}  // namespace terminal
