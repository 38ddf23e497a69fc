/*
 * Serves quotes through LocalDdeServer instances, either replaying a parsed script or generating
 * quotes for a fixed table of vendor services. start makes one server per service, and the servers
 * call back onInitiate, onOrder and onEnd. Those callbacks keep conversations_ and, in script
 * mode, requested_, both keyed by server and client. step drives every server, then either sends
 * script packets in order as their items are asked for or, when quotes are due, advances round_
 * and pushes a generated packet for each advised item.
 */
#include "terminal/simulator/quote_simulator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "platform/case_fold.h"
#include "platform/number_text.h"
#include "store/little_endian.h"
#include "terminal/dde/dde_transport.h"

namespace terminal {
namespace {

// Two decimals by default; counts and volumes pass 0.
std::string number(double x, int decimals = 2) { return platform::formatFixed(x, decimals); }

// Twelve quote values of an item: last, time (hhmm), change %, high, low,
// previous close, open, bid, ask, trades, average, volume.
std::vector<double> quoteOf(const std::string& item, int round) {
  // The seed comes from the case-folded item, so spellings that differ only in case quote alike.
  // base falls between 5 and 99.99, and phase between 0 and 6.27.
  const auto seed = std::hash<std::string>{}(platform::foldCase(item));
  const double base = 5 + static_cast<double>(seed % 9500) / 100;
  const double phase = static_cast<double>(seed % 628) / 100;
  // last swings up to 2% around base as round grows, rounded to cents; base 50 at phase 0 and
  // round 0 gives 50.
  const double last = std::round(base * (1 + 0.02 * std::sin(phase + round * 0.7)) * 100) / 100;
  const double close = base;
  const double high = std::round(std::max(last, base * 1.021) * 100) / 100;
  const double low = std::round(std::min(last, base * 0.979) * 100) / 100;
  // Minutes start at 600 and wrap every 420 rounds: round 75 gives 675 minutes, so time is 11 *
  // 100 + 15 = 1115.
  const int minutes = 10 * 60 + round % 420;
  const double time = (minutes / 60) * 100 + minutes % 60;
  // The previous close and the open are both base.
  return {last,
          time,
          (last / close - 1) * 100,
          high,
          low,
          close,
          base,
          last - 0.01,
          last + 0.01,
          100.0 + round * 3,
          std::round((high + low) * 50) / 100,
          1000.0 * (100 + round * 3)};
}

std::string joinTabs(const std::vector<std::string>& fields) {
  std::string out;
  for (const auto& f : fields) out += (out.empty() ? "" : "\t") + f;
  return out;
}

// Builds an 8-byte head of four little-endian 16-bit words (16, 4, 1 and the value count), then
// one record: word 1, the byte length 8n, and the n doubles lowest byte first. Twelve values give
// 8 + 4 + 96 = 108 bytes.
std::string xlTable(const std::vector<double>& values) {
  std::string out(8, '\0');
  auto* b = reinterpret_cast<unsigned char*>(out.data());
  store::writeLe16(16, b);
  store::writeLe16(4, b + 2);
  store::writeLe16(1, b + 4);
  store::writeLe16(static_cast<std::uint16_t>(values.size()), b + 6);
  std::string record(4 + 8 * values.size(), '\0');
  auto* r = reinterpret_cast<unsigned char*>(record.data());
  store::writeLe16(1, r);
  store::writeLe16(static_cast<std::uint16_t>(8 * values.size()), r + 2);
  for (std::size_t i = 0; i < values.size(); ++i) {
    auto raw = std::bit_cast<std::uint64_t>(values[i]);
    for (int k = 0; k < 8; ++k, raw >>= 8) r[4 + 8 * i + k] = static_cast<unsigned char>(raw);
  }
  return out + record;
}

}  // namespace

const std::vector<VendorService>& vendorServices() {
  // Built once: each vendor's service name, accepted topics and packet style.
  static const std::vector<VendorService> table = {
      {"SERVIDOR", {"COTACAO"}, PacketStyle::Momento},
      {"WMS", {"_COT"}, PacketStyle::Meca},
      {"REUTER", {"IDN"}, PacketStyle::Reuters},
      {"TWSVR", {"Quotes"}, PacketStyle::Cma},
      {"tiblink", {"TIB"}, PacketStyle::XlTable},
      {"FISTDDE", {"BRD", "CMA", "REU"}, PacketStyle::XlTable},
      {"BC", {"ATIVO"}, PacketStyle::Fields},
      {"$CHARTS$!TA_SRV", {"LIVEQUOTE"}, PacketStyle::Fields},
      {"$DELAYED$!TA_SRV", {"LIVEQUOTE"}, PacketStyle::Fields},
      {"$INTERNATIONAL$!TA_SRV", {"LIVEQUOTE"}, PacketStyle::Fields},
      {"$TA_SRV$!TA_SRV", {"LIVEQUOTE"}, PacketStyle::Fields},
      {"ProfDDE", {"Live"}, PacketStyle::Fields},
  };
  return table;
}

std::string generatedPacket(PacketStyle style, const std::string& item, int round) {
  const auto q = quoteOf(item, round);
  const double last = q[0], time = q[1], change = q[2], high = q[3], low = q[4], close = q[5], open = q[6], bid = q[7],
               ask = q[8], trades = q[9], average = q[10], volume = q[11];
  switch (style) {
    case PacketStyle::Momento: {
      // The layout's 24 fields; the time goes as hh.mm (the asset multiplies it by 100).
      std::vector<std::string> f(24, "0");
      f[0] = number(last), f[1] = "100", f[2] = number(low), f[3] = number(high), f[4] = number(open);
      f[5] = number(volume, 0), f[6] = number(trades * 100, 0), f[7] = number(volume, 0), f[8] = number(close);
      f[9] = number(change), f[10] = number(average), f[11] = number(trades, 0), f[12] = number(ask);
      // A time of 1115 goes out as 11.15.
      f[13] = number(bid), f[21] = number(time / 100);
      return joinTabs(f);
    }
    case PacketStyle::Meca: {
      // The item comes first, then 18 values; the time is sent times 100, so 1115 becomes 111500.
      std::vector<std::string> f = {item,
                                    number(change),
                                    number(average),
                                    number(last),
                                    "100",
                                    number(time * 100, 0),
                                    number(low),
                                    number(high),
                                    number(bid),
                                    "100",
                                    number(ask),
                                    "100",
                                    number(open),
                                    number(close),
                                    "0",
                                    number(trades, 0),
                                    number(trades * 100, 0),
                                    number(volume, 0),
                                    number(volume, 0)};
      return joinTabs(f);
    }
    case PacketStyle::Reuters: {
      const std::string hhmm = number(time, 0);
      // Time is always at least 1000, so the text has four digits and 1115 becomes "11:15".
      return joinTabs({number(last), hhmm.substr(0, hhmm.size() - 2) + ":" + hhmm.substr(hhmm.size() - 2),
                       number(change), number(high), number(low), number(close), number(open), number(bid), number(ask),
                       number(trades, 0), number(average), number(volume, 0)});
    }
    case PacketStyle::Cma: {
      // Prices in hundredths: the asset divides them by 10 to its decimals (2).
      std::string out = "C";
      // Each value follows a one-byte tag as integer text; a price of 50.25 goes as 5025.
      const auto tag = [&](int t, double x) { out += static_cast<char>(t) + number(x, 0); };
      tag(192, last * 100), tag(212, time / 100), tag(177, change), tag(198, high * 100), tag(199, low * 100);
      tag(202, close * 100), tag(200, open * 100), tag(196, bid * 100), tag(197, ask * 100), tag(210, trades);
      tag(188, average * 100), tag(176, volume);
      return out;
    }
    case PacketStyle::XlTable: return xlTable(q);
    // All twelve values as two-decimal text, separated by tabs.
    case PacketStyle::Fields: {
      std::vector<std::string> f;
      for (double x : q) f.push_back(number(x));
      return joinTabs(f);
    }
  }
  // Reached only for a style value outside the listed cases; it gives an empty packet.
  return {};
}

QuoteSimulator::QuoteSimulator(std::filesystem::path folder, std::vector<ScriptPacket> script, bool scripted,
                               PeerUser peerUser)
    : folder_(std::move(folder)), script_(std::move(script)), scripted_(scripted), peerUser_(std::move(peerUser)) {}

QuoteSimulator::~QuoteSimulator() = default;

bool QuoteSimulator::start(std::string& error) {
  std::vector<std::string> services;
  // Script mode serves each distinct service of the script once, compared without regard to case,
  // keeping its first spelling. Otherwise every vendor service is served.
  if (scripted_) {
    for (const auto& p : script_)
      if (std::none_of(services.begin(), services.end(),
                       [&](const std::string& s) { return platform::equalsIgnoreCase(s, p.service); }))
        services.push_back(p.service);
  } else {
    for (const auto& v : vendorServices()) services.push_back(v.service);
  }
  for (const auto& s : services) {
    servers_.push_back(std::make_unique<LocalDdeServer>(s, static_cast<Handler&>(*this), peerUser_));
    // Stops at the first service that cannot listen; servers already made stay in servers_.
    if (!servers_.back()->listen(folder_, error)) return false;
  }
  return true;
}

std::vector<int> QuoteSimulator::descriptors() const {
  std::vector<int> fds;
  // All the servers' descriptors, gathered for the caller to wait on.
  for (const auto& s : servers_)
    for (int fd : s->descriptors()) fds.push_back(fd);
  return fds;
}

const VendorService* QuoteSimulator::vendorOf(const LocalDdeServer& server) const {
  // Null when the server's service is not in the vendor table, as with script-only services.
  for (const auto& v : vendorServices())
    if (platform::equalsIgnoreCase(v.service, server.service())) return &v;
  return nullptr;
}

bool QuoteSimulator::onInitiate(LocalDdeServer& server, LocalDdeServer::Client client, const std::string& topic) {
  bool known = false;
  // A topic is accepted only when a script line, or the vendor's topic list, names it for this
  // server's service. An accepted topic replaces any earlier conversation under the same key.
  if (scripted_) {
    for (const auto& p : script_)
      known = known ||
              (platform::equalsIgnoreCase(p.service, server.service()) && platform::equalsIgnoreCase(p.topic, topic));
  } else if (const VendorService* v = vendorOf(server)) {
    for (const char* t : v->topics) known = known || platform::equalsIgnoreCase(t, topic);
  }
  if (known) conversations_[{&server, client}] = {&server, topic, {}, {}};
  return known;
}

void QuoteSimulator::onOrder(LocalDdeServer& server, LocalDdeServer::Client client, FrameType type,
                             std::uint16_t format, const std::string& item) {
  const Key key{&server, client};
  const auto c = conversations_.find(key);
  // Orders outside an accepted conversation are ignored.
  if (c == conversations_.end()) return;
  const std::string folded = platform::foldCase(item);
  if (type == FrameType::Unadvise) {
    // An Unadvise with no item drops every advised item; otherwise only that item is dropped,
    // compared in folded form.
    if (item.empty())
      c->second.advised.clear();
    else
      c->second.advised.erase(folded);
    return;
  }
  // Every other order is acknowledged and its format recorded. Script mode queues the folded item
  // for sendScript. Generated mode answers a Request at once and leaves Advise items to step.
  server.acknowledge(client, item, true);
  c->second.formats[folded] = format;
  if (type == FrameType::Advise) c->second.advised.insert(folded);
  if (scripted_)
    requested_[key].insert(folded);
  else if (type == FrameType::Request)
    sendGenerated(key, item);
}

void QuoteSimulator::onEnd(LocalDdeServer& server, LocalDdeServer::Client client) {
  // Both maps are dropped, so a reused client id starts with no items.
  conversations_.erase({&server, client});
  requested_.erase({&server, client});
}

void QuoteSimulator::sendGenerated(const Key& key, const std::string& item) {
  const VendorService* v = vendorOf(*key.first);
  if (!v) return;
  const std::string data = generatedPacket(v->style, item, round_);
  // XlTable vendors get kFormatXlTable; all others get text.
  key.first->sendData(key.second, v->style == PacketStyle::XlTable ? kFormatXlTable : kFormatText, item, data, false);
}

void QuoteSimulator::sendScript() {
  // Packets go in file order; each waits until a conversation asked for its item.
  while (nextPacket_ < script_.size()) {
    const ScriptPacket& p = script_[nextPacket_];
    bool sent = false;
    for (auto& [key, c] : conversations_) {
      if (!platform::equalsIgnoreCase(key.first->service(), p.service) || !platform::equalsIgnoreCase(c.topic, p.topic))
        continue;
      auto& asked = requested_[key];
      // Walks a copy of the set, because answered items are erased from it inside the loop.
      for (const auto& item : std::set<std::string>(asked)) {
        // "*" matches every asked item. Otherwise the folded script item must equal an asked item,
        // which requested_ holds in folded form; data goes out under the folded name.
        if (p.item != "*" && platform::foldCase(p.item) != item) continue;
        key.first->sendData(key.second, p.format, item, p.data, false);
        sent = true;
        if (!c.advised.contains(item)) asked.erase(item);  // a request is answered once
      }
    }
    // A packet that no conversation has asked for holds back every later packet until one asks.
    if (!sent) return;
    ++nextPacket_;
  }
}

void QuoteSimulator::step(bool quotesDue, std::string& log) {
  // The servers step first, so orders they receive in this step can be answered in it.
  for (const auto& s : servers_) s->step(log);
  if (scripted_) {
    // Script mode sends whenever possible and ignores quotesDue.
    sendScript();
    return;
  }
  if (!quotesDue) return;
  // round_ grows before sending, so the first generated quotes use round 1.
  ++round_;
  for (const auto& [key, c] : conversations_)
    for (const auto& item : c.advised) sendGenerated(key, item);
}

}  // namespace terminal
