// Quote packets through the client path: frames over a local socket into the
// transport, the incoming queue, the dispatch by conversation and item, the
// assets' and variables' reading, and the drain of the notification queue;
// 2,000 server assets and 100 variables subscribed. The baseline reads the
// same bytes from a socket pair and parses their numbers in a plain loop.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/dialogs.h"
#include "store/series/imsg_queue.h"
#include "terminal/dde/ativo_momento.h"
#include "terminal/dde/dde_frame.h"
#include "terminal/dde/local_dde_transport.h"
#include "terminal/host/terminal_host.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kAssets = 2000;
constexpr int kVariables = 100;
constexpr int kItems = kAssets + kVariables;
constexpr int kBatch = 420;                    // packets written before the client reads
constexpr int kBatches = 2 * kItems / kBatch;  // two rounds of values over every item

std::string itemName(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%04d", i < kAssets ? 'A' : 'V', i);
  return name;
}

// Packet data: 24 tab-separated numbers for an asset, one for a variable.
std::string packetData(int i, int round) {
  std::string out;
  const int fields = i < kAssets ? 24 : 1;
  for (int f = 0; f < fields; ++f) {
    if (f) out += '\t';
    out += std::to_string(10 + (i + f) % 90) + "." + std::to_string((round * 7 + f) % 100);
  }
  return out;
}

// Every batch's frames, encoded once.
std::vector<std::string> encodedBatches() {
  std::vector<std::string> batches;
  for (int b = 0; b < kBatches; ++b) {
    std::string bytes;
    for (int k = 0; k < kBatch; ++k) {
      const int n = b * kBatch + k;
      bytes += terminal::encodeFrame({terminal::FrameType::Data, terminal::kFormatText, 0, itemName(n % kItems),
                                      packetData(n % kItems, n / kItems)});
    }
    batches.push_back(std::move(bytes));
  }
  return batches;
}

void writeAll(int fd, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) throw std::runtime_error("write");
    at += static_cast<std::size_t>(n);
  }
}

// The server end: a listening socket in the service's place, accepted by hand
// so that the bench writes the same encoded bytes as the baseline.
class Feed {
 public:
  Feed() : folder_("quote_feed_bench_") {
    platform::setDialogs(&dialogs_);
    const auto socketFolder = folder_.path() / "dde";
    std::string error;
    if (!terminal::prepareSocketFolder(socketFolder, error)) throw std::runtime_error(error);
    listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (socketFolder / "servidor").string();
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_, 4) != 0)
      throw std::runtime_error("listen");
    host_ = std::make_unique<terminal::TerminalHost>("", std::make_unique<terminal::LocalDdeTransport>(socketFolder));
    for (int i = 0; i < kAssets; ++i)
      host_->adiciona(std::make_unique<terminal::TAtivoMomento>(itemName(i), itemName(i), host_->dde()));
    for (int i = kAssets; i < kItems; ++i) host_->ddeVars().CadastraVarDDE("SERVIDOR|COTACAO!" + itemName(i));
    server_ = accept(listen_, nullptr, nullptr);
    if (server_ < 0) throw std::runtime_error("accept");
    host_->pump();  // the orders go out; the bench never reads them
    batches_ = encodedBatches();
  }
  ~Feed() {
    host_.reset();
    close(server_);
    close(listen_);
    platform::setDialogs(nullptr);
  }
  terminal::TerminalHost& host() { return *host_; }
  int server() const { return server_; }
  const std::vector<std::string>& batches() const { return batches_; }

 private:
  lptest::TempDir folder_;
  platform::ScriptedDialogs dialogs_;
  int listen_ = -1;
  int server_ = -1;
  std::unique_ptr<terminal::TerminalHost> host_;
  std::vector<std::string> batches_;
};

Feed& feed() {
  static Feed f;
  return f;
}

void ClientPath(benchmark::State& state) {
  Feed& f = feed();
  std::size_t b = 0;
  for (auto _ : state) {
    writeAll(f.server(), f.batches()[b]);
    b = (b + 1) % f.batches().size();
    for (int handed = 0; handed < kBatch;) handed += f.host().pump();
  }
  if (store::IMsgQueue().pending() != 0) state.SkipWithError("notifications left in the queue");
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(ClientPath)->Apply(lpbench::MinOfRepetitions);

void PlainLoop(benchmark::State& state) {
  const auto& batches = feed().batches();
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) state.SkipWithError("socketpair");
  std::string buffer(1 << 20, '\0');
  double sum = 0;
  std::size_t b = 0;
  for (auto _ : state) {
    const std::string& bytes = batches[b];
    b = (b + 1) % batches.size();
    writeAll(pair[0], bytes);
    std::size_t got = 0;
    while (got < bytes.size()) got += static_cast<std::size_t>(read(pair[1], buffer.data() + got, buffer.size() - got));
    // Frames: length, head, item, then tab-separated numbers.
    for (std::size_t at = 0; at < got;) {
      std::uint32_t length = 0;
      std::memcpy(&length, buffer.data() + at, 4);
      const std::size_t itemLength = static_cast<unsigned char>(buffer[at + 9]);
      const char* p = buffer.data() + at + 11 + itemLength;
      const char* end = buffer.data() + at + 4 + length;
      while (p < end) {
        double x = 0;
        const auto r = std::from_chars(p, end, x);
        sum += x;
        p = r.ptr + 1;
      }
      at += 4 + length;
    }
  }
  benchmark::DoNotOptimize(sum);
  close(pair[0]);
  close(pair[1]);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PlainLoop)->Apply(lpbench::MinOfRepetitions);

}  // namespace

int main(int argc, char** argv) {
  return lpbench::runWithRatios(argc, argv, {{"client path / plain loop", "ClientPath", "PlainLoop"}});
}
