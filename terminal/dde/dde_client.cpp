/*
 * Holds one conversation per service and topic with the DDE transport, queues advise and request
 * orders for them, and turns the transport's data events into packets for subscribed sinks. onData
 * only queues packets in incoming_; nothing reaches a sink until dispatch runs, which finds the
 * sinks by conversation number and lowercased item. Windows stay in conversations_ for the
 * manager's life. onTerminate and close only drop the handle, after which byServer no longer finds
 * the window.
 */
#include "terminal/dde/dde_client.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/dialogs.h"
#include "store/series/imsg_queue.h"
#include "terminal/assets/terminal_codes.h"

namespace terminal {
namespace {

constexpr int kCloseWaitMs = 500;
constexpr std::size_t kMaxItemName = 200;

}  // namespace

void TDDECliOutMsgQueue::Processa(TDDECliMsgObj& order) {
  TDDEClientWindow* w = order.window;
  if (!w || w->server_ == 0) return;  // no server: the order is never answered
  // The waiting state lasts until onAck sees an acknowledgment from this server.
  w->state_ = TDDEClientWindow::kWaiting;
  if (order.kind == TDDECliMsgObj::Advise)
    manager_.transport_.advise(w->server_, order.format, order.item);
  else
    manager_.transport_.request(w->server_, order.format, order.item);
}

DdeManager::DdeManager(DdeTransport& transport, std::function<void(const std::string&)> diagnostic)
    : transport_(transport), diagnostic_(std::move(diagnostic)) {
  transport_.setEvents(this);
}

DdeManager::~DdeManager() {
  closeAll();
  transport_.setEvents(nullptr);
}

TDDEClientWindow* DdeManager::Conversa(std::string_view service, std::string_view topic) {
  // Service and topic compare without case, so a second Assinar reuses the conversation, even one
  // whose connection failed.
  for (const auto& w : conversations_)
    if (platform::equalsIgnoreCase(w->service_, service) && platform::equalsIgnoreCase(w->topic_, topic))
      return w.get();
  if (!transport_.acceptsService(service)) return nullptr;
  auto w = std::make_unique<TDDEClientWindow>();
  w->service_ = std::string(service.substr(0, 100));
  w->topic_ = std::string(topic.substr(0, 100));
  // Numbers start at 1 and are never reused; they key the sinks and name a lost conversation.
  w->number_ = ++lastNumber_;
  initiate(*w);
  conversations_.push_back(std::move(w));
  return conversations_.back().get();
}

void DdeManager::initiate(TDDEClientWindow& w) {
  w.state_ = TDDEClientWindow::kInitiating;
  std::string error;
  w.server_ = transport_.connect(w.service_, w.topic_, error);
  // A refusal (a folder or a server of another user...) is no missing server:
  // the advice to start one and the second try would only hide its reason.
  if (w.server_ == 0 && error.empty()) {
    platform::dialogs().showMessage(platform::MessageKind::Warning, "BC",
                                    "Servidor " + w.service_ + " não encontrado.\n" + kAdviceText);
    w.server_ = transport_.connect(w.service_, w.topic_, error);
  }
  w.state_ = 0;
  if (w.server_ == 0)
    platform::dialogs().showMessage(platform::MessageKind::Warning, "WEX",
                                    "Erro na comunicação com " + w.service_ + (error.empty() ? "" : ": " + error));
  else
    byHandle_[w.server_] = &w;
  w.tried_ = true;
}

TDDEClientWindow* DdeManager::Assinar(std::string_view service, std::string_view topic, std::uint16_t format,
                                      std::string_view item) {
  TDDEClientWindow* w = Conversa(service, topic);
  if (w) orders_.add({TDDECliMsgObj::Advise, format, w, std::string(item)});
  return w;
}

TDDEClientWindow* DdeManager::Pedir(std::string_view service, std::string_view topic, std::uint16_t format,
                                    std::string_view item) {
  TDDEClientWindow* w = Conversa(service, topic);
  if (w) orders_.add({TDDECliMsgObj::Request, format, w, std::string(item)});
  return w;
}

// The key is the window number's raw bytes followed by the item with A to Z lowercased, so "PETR4"
// and "petr4" share sinks.
void DdeManager::sinkKey(const TDDEClientWindow* window, std::string_view item, std::string& key) const {
  key.assign(reinterpret_cast<const char*>(&window->number_), sizeof window->number_);
  for (char c : item) key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void DdeManager::subscribe(TDDEClientWindow* window, std::string_view item, PacketSink* sink) {
  std::string k;
  sinkKey(window, item, k);
  sinks_[k].push_back(sink);
  sinkKeys_.emplace(sink, std::move(k));
}

// Removes the sink from every key it was under and drops lists left empty, so dispatch skips those
// keys.
void DdeManager::unsubscribe(PacketSink* sink) {
  const auto [first, last] = sinkKeys_.equal_range(sink);
  for (auto i = first; i != last; ++i) {
    const auto s = sinks_.find(i->second);
    if (s == sinks_.end()) continue;
    std::erase(s->second, sink);
    if (s->second.empty()) sinks_.erase(s);
  }
  sinkKeys_.erase(first, last);
}

TDDEClientWindow* DdeManager::byServer(ConversationHandle c) const {
  const auto i = byHandle_.find(c);
  return i == byHandle_.end() ? nullptr : i->second;
}

void DdeManager::onData(ConversationHandle c, std::string_view item, std::uint16_t format, std::string_view data,
                        bool ackRequested) {
  // Data counts only from the conversation's own server.
  TDDEClientWindow* w = byServer(c);
  if (!w) return;
  // Items are cut to 200 characters before both the packet and any acknowledgment.
  item = item.substr(0, kMaxItemName);
  // Empty data or another format gets a negative acknowledgment and a beep, and is not queued.
  if (data.empty() || (format != kFormatText && format != kFormatXlTable)) {
    transport_.acknowledge(c, item, false);
    platform::dialogs().beep();
    return;
  }
  CurrentPacket packet;
  packet.window = w;
  packet.item = std::string(item);
  packet.format = format;
  if (format == kFormatText) {
    packet.text = std::string(data);
  } else {
    try {
      // A table that fails to parse goes to the diagnostic callback and the packet is dropped, yet
      // a requested acknowledgment is still positive.
      packet.table.emplace(data, diagnostic_);
    } catch (const EXlTableError& e) {
      if (diagnostic_) diagnostic_(e.what());
    }
  }
  if (!packet.text.empty() || packet.table) incoming_.push_back(std::move(packet));
  if (ackRequested) transport_.acknowledge(c, item, true);
}

void DdeManager::onAck(ConversationHandle c, std::string_view, bool) {
  // Any acknowledgment clears the waiting state, positive or not.
  if (TDDEClientWindow* w = byServer(c); w && w->state_ == TDDEClientWindow::kWaiting) w->state_ = 0;
}

void DdeManager::onTerminate(ConversationHandle c) {
  TDDEClientWindow* w = byServer(c);
  if (!w) return;
  byHandle_.erase(c);
  w->server_ = 0;
  transport_.terminate(c);
  // Packets of the lost conversation still queued stay valid: the window lives on.
  store::IMsgQueue().post(store::makeMessage(imsg::ConversationLost, w->number_));
}

// Delivers at most maximum packets; packets with no sink still count. Returns how many left the
// queue.
int DdeManager::dispatch(int maximum) {
  int handed = 0;
  while (!incoming_.empty() && handed < maximum) {
    CurrentPacket packet = std::move(incoming_.front());
    incoming_.pop_front();
    ++handed;
    sinkKey(packet.window, packet.item, lookupKey_);
    const auto s = sinks_.find(lookupKey_);
    if (s == sinks_.end()) continue;
    // A sink may unsubscribe while it reads.
    handing_ = s->second;
    for (PacketSink* sink : handing_) {
      // The table is rewound for each sink, so every sink reads it from its first cell.
      if (packet.table) packet.table->Primeira();
      sink->TrataDados(packet);
    }
  }
  return handed;
}

void DdeManager::close(TDDEClientWindow& w) {
  // A window with no server has nothing to close, so closing twice does nothing.
  if (w.server_ == 0) return;
  // Forgotten first: what arrives while waiting is no longer this window's.
  const ConversationHandle c = w.server_;
  byHandle_.erase(c);
  w.server_ = 0;
  transport_.unadvise(c, kFormatText, {});
  // Each wait is bounded by kCloseWaitMs, so a silent server delays closing by at most twice that.
  transport_.waitFor(c, DdeTransport::Event::Ack, kCloseWaitMs);
  transport_.terminate(c);
  transport_.waitFor(c, DdeTransport::Event::Terminate, kCloseWaitMs);
  platform::dialogs().beep();
}

void DdeManager::closeAll() {
  // Pending orders go first, so none is processed against a closing conversation.
  orders_.Esvazia();
  for (const auto& w : conversations_) close(*w);
}

}  // namespace terminal
