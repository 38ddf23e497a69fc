/*
 * Plays a broadcast feed without a real one. send queues each allowed request frame, and step
 * answers the queued frames in one batch. Listeners receive a packet from a table that
 * parsePacketFile reads, or one that generatedBroadcastPacket makes, or generated best offers and
 * book levels. Generated values depend on the asset number and on a round counter that step
 * advances on every call, so successive rounds move the prices.
 */
#include "terminal/simulator/simulated_broadcast_link.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"
#include "terminal/assets/tab_end.h"
#include "terminal/assets/text_lines.h"
#include "terminal/broadcast/mini_livro_de_ofertas.h"
#include "terminal/simulator/quote_script.h"

namespace terminal {
namespace {

// Packed text of `length` bytes: the characters right-aligned, "0" in front.
void pack(std::string& buffer, int offset, int length, std::string text) {
  // Each byte holds two characters as nibbles, so `length` bytes take 2 × length characters, and
  // shorter text gets leading zeros. Example: pack(p, 10, 3, "12.35") pads to "012.35" and writes
  // 0x01, 0x2E, 0x35 into p[16], p[17], p[18].
  const std::size_t width = static_cast<std::size_t>(length) * 2;
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  for (int b = 0; b < length; ++b) {
    const auto nibble = [&](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      // Digits keep their value; '+', '-' and '.' become 12, 13 and 14, and any other character
      // becomes 15.
      return c == '+' ? 12 : c == '-' ? 13 : c == '.' ? 14 : 15;
    };
    buffer[static_cast<std::size_t>(offset + 6 + b)] = static_cast<char>(
        nibble(text[static_cast<std::size_t>(2 * b)]) << 4 | nibble(text[static_cast<std::size_t>(2 * b + 1)]));
  }
}

}  // namespace

bool parsePacketFile(std::string_view text, PacketTable& packets, std::string& error) {
  return forEachLine(text, [&](int lineNumber, std::string_view line) {
    // Lines that are empty, all spaces or tabs, or that start with '#' are skipped; returning true
    // keeps the walk going.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') return true;
    const auto fail = [&](const char* why) {
      error = "linha " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    // The first two spaces split asset, packet and hex, so a line with fewer than two spaces
    // fails.
    const auto first = line.find(' ');
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos) return fail("esperados ATIVO PACOTE HEX");
    const auto asset = platform::parseInt(line.substr(0, first));
    const auto packet = platform::parseInt(line.substr(first + 1, second - first - 1));
    if (!asset || *asset < 1 || *asset > 9999) return fail("número de ativo fora de 1 a 9999");
    if (!packet || *packet < 0 || *packet > 99) return fail("número de pacote fora de 0 a 99");
    std::string bytes;
    if (!parseHex(line.substr(second + 1), bytes)) return fail("pacote hexadecimal inválido");
    // A later line for the same asset and packet replaces the earlier one, and lines read before a
    // failing line stay in the table.
    packets[{static_cast<int>(*asset), static_cast<int>(*packet)}] = std::move(bytes);
    return true;
  });
}

std::string generatedBroadcastPacket(int assetNumber, int k, int layout, int round) {
  std::string p(kMinPacketSize, '\0');
  // base lies between 5 and 94.99, and last stays within 2% of it, rounded to cents. For asset 1,
  // base = 5 + 37/100 = 5.37.
  const double base = 5 + (assetNumber * 37 % 9000) / 100.0;
  const double last = std::round(base * (1 + 0.02 * std::sin(assetNumber + round * 0.7)) * 100) / 100;
  const auto money = [](double x) { return platform::formatFixed(x, 2); };
  switch (k) {
    case 0: {
      std::string name = "ATIVO " + std::to_string(assetNumber);
      name.resize(18, ' ');
      p.replace(7, 18, name);
      p[25] = 0x40;  // decimal exponent 0
      break;
    }
    case 1: {
      pack(p, 7, 3, platform::formatFixed(std::abs(last / base - 1) * 100, 3));
      // pack put the first digit of the change in the high nibble of p[13]. That nibble is
      // overwritten with 12 or 13, the codes pack uses for '+' and '-', so the sign follows
      // whether last is at or above base.
      p[13] = static_cast<char>((last >= base ? 0xC0 : 0xD0) | (p[13] & 0x0F));  // the tendency
      pack(p, 10, 3, money(last));
      pack(p, 13, 3, money(last - 0.01));
      pack(p, 16, 3, money(last + 0.01));
      break;
    }
    case 2: {
      // minutes runs from 600 to 1019, that is 10:00 to 16:59, and is packed as HHMM: round 65
      // gives 665 minutes, packed as 1105.
      const int minutes = 10 * 60 + round % 420;
      pack(p, 1, 2, std::to_string((minutes / 60) * 100 + minutes % 60));
      pack(p, 3, 3, money(std::max(last, base * 1.02)));
      pack(p, 6, 3, money(std::min(last, base * 0.98)));
      pack(p, 16, 3, money(base));
      if (layout == 1) {
        pack(p, 9, 2, "50");
        pack(p, 11, 3, std::to_string(100 + round * 3));
        pack(p, 14, 2, std::to_string(1000 + round));
        p[25] = 0x0D;  // volumes in thousands
      } else {
        pack(p, 9, 3, std::to_string(100 + round * 3));
        pack(p, 12, 3, std::to_string(2000 + round));
      }
      break;
    }
    default:
      pack(p, 1, 3, money(base * 1.001));
      if (layout == 1) {
        pack(p, 4, 3, money(base * 1.01));
        pack(p, 7, 2, "12");
        pack(p, 9, 2, "34");
      }
      break;
  }
  return p;
}

SimulatedBroadcastLink::SimulatedBroadcastLink(PacketTable packets, bool generate)
    : packets_(std::move(packets)), generate_(generate) {}

// Frames that frameAllowed rejects are neither recorded nor answered. Accepted ones are kept in
// sent_ for inspection and queued for step.
bool SimulatedBroadcastLink::send(const RequestFrame& frame) {
  if (!frameAllowed(frame)) return false;
  sent_.push_back(frame);
  pending_.push_back(frame);
  return true;
}

bool SimulatedBroadcastLink::step() {
  // Taking the queue first means frames sent while listeners handle packets wait for the next
  // step. clear leaves the moved-from vector in a known empty state.
  const auto requests = std::move(pending_);
  pending_.clear();
  for (const RequestFrame& f : requests) {
    // Bytes 2 and 3 hold the asset number's two halves, so 12 and 34 give 1234; byte 4 holds the
    // packet number.
    const int number = unpackDecimal(f[2]) * 100 + unpackDecimal(f[3]);
    const int item = unpackDecimal(f[4]);
    if (f[1] == '?') {
      const auto known = packets_.find({number, item});
      if (known != packets_.end()) {
        handOut(number, item, known->second);
      } else if (generate_) {
        // One packet for the request, whoever follows the number.
        for (BroadcastListener* a : listenersOf(number))
          if (item >= a->item() && item <= a->item() + 3) {
            // k is the packet's place among the listener's four, counted from its first packet.
            // Only the first listener whose range holds the request gets one, because the loop
            // breaks after it.
            handOut(number, item, generatedBroadcastPacket(number, item - a->item(), a->packetLayout(), round_));
            break;
          }
      }
    } else if (f[1] == '!') {
      for (BroadcastListener* a : listenersOf(number)) {
        auto& offers = a->melhoresOfertas();
        for (int level = 0; level < 5; ++level) {
          const double price = 10 + number % 90 - level * 0.01;
          const double row[6] = {100.0 * (level + 1),         3.0 + level, price,
                                 price + 0.02 + level * 0.02, 2.0 + level, 200.0 * (level + 1)};
          // Offers are stored column by column: column c of level l lands at c × 5 + l. For asset
          // 1234, 1234 % 90 = 64, so level 0 is priced 74 and each deeper level a cent less.
          for (int c = 0; c < 6; ++c) offers[static_cast<std::size_t>(c * 5 + level)] = row[c];
        }
        a->ofertasMudaram();
      }
    } else if (f[1] == '*') {
      for (BroadcastListener* a : listenersOf(number)) {
        auto& book = a->livro();
        for (std::size_t level = 0; level < 5; ++level) {
          book.compra[level].preco = 10 + number % 90 - static_cast<double>(level) * 0.01;
          book.compra[level].quantidade = 100 * static_cast<std::int64_t>(level + 1);
          book.compra[level].corretora = static_cast<std::int32_t>(level + 1);
          book.venda[level].preco = book.compra[level].preco + 0.02;
          book.venda[level].quantidade = 200 * static_cast<std::int64_t>(level + 1);
          // Buy brokers are 1 to 5 and sell brokers 6 to 10, and each sell price sits two cents
          // above the buy price of the same level.
          book.venda[level].corretora = static_cast<std::int32_t>(level + 6);
        }
        book.mudou();
      }
    }
  }
  // The round advances even when nothing was asked, and the result says whether any request was
  // served.
  ++round_;
  return !requests.empty();
}

}  // namespace terminal
