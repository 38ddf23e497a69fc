// A 2 MB body over loopback from the in-process test server: TSimpleHTTP::Get
// into a file with a progress observer, against bare libcurl that throws the
// bytes away, both on a kept connection and in 8 KiB blocks. Also the memory a
// 200 MB body adds.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "net/simple_http.h"
#include "platform/file.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr long long kBodyBytes = 2 * 1024 * 1024;
constexpr long long kLargeBodyBytes = 200LL * 1024 * 1024;

lptest::HttpTestServer& server() {
  static lptest::HttpTestServer instance;
  return instance;
}

// The body into a file through one 256 KiB buffer, rewound and cut as the
// downloads do.
class FileStream : public net::HttpStream {
 public:
  explicit FileStream(const std::filesystem::path& path) { file_.open(path, platform::OpenMode::CreateTruncate); }
  bool rewind() override {
    buffer_.clear();
    return file_.seek(0);
  }
  bool write(const char* bytes, std::size_t n) override {
    buffer_.append(bytes, n);
    return buffer_.size() < kBufferBytes || flush();
  }
  bool truncate() override { return flush() && file_.truncate(file_.position()); }
  std::string errorText() const override { return file_.errorText(); }

 private:
  static constexpr std::size_t kBufferBytes = 256 * 1024;
  bool flush() {
    const bool written = file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return written;
  }
  platform::File file_;
  std::string buffer_;
};

// Loopback transfers share the machine with everything else on it: the fastest
// of ten runs is the figure least disturbed.
void fastestOfTen(benchmark::internal::Benchmark* b) {
  b->Repetitions(10)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->DisplayAggregatesOnly(true);
}

void SimpleHttpGetToFile(benchmark::State& state) {
  const lptest::TempDir folder("http_transfer_bench_");
  const std::string url = server().url("/body");
  net::TSimpleHTTP http;
  http.SetResolveNames(net::rnLocal);
  long long progressCalls = 0;
  http.OnTransferProgress = [&](net::TSimpleHTTP&, const net::THTTPProgressInfo&) { ++progressCalls; };
  FileStream stream(folder / "body");
  for (auto _ : state) http.Get(url, stream);
  state.SetBytesProcessed(state.iterations() * kBodyBytes);
  state.counters["progress_calls"] = static_cast<double>(progressCalls) / static_cast<double>(state.iterations());
}
BENCHMARK(SimpleHttpGetToFile)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply(fastestOfTen);

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BareLibcurl(benchmark::State& state) {
  const std::string url = server().url("/body");
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
  // The block size TSimpleHTTP reads by default, so that only our own work differs.
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 8192L);
  for (auto _ : state)
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("transfer failed");
  curl_easy_cleanup(curl);
  state.SetBytesProcessed(state.iterations() * kBodyBytes);
}
BENCHMARK(BareLibcurl)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply(fastestOfTen);

long maxResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The body goes block by block to the file: the peak memory must not grow with it.
void LargeBodyMemoryGrowth(benchmark::State& state) {
  const lptest::TempDir folder("http_transfer_bench_");
  const std::string url = server().url("/large");
  net::TSimpleHTTP http;
  http.SetResolveNames(net::rnLocal);
  const long before = maxResidentKb();
  for (auto _ : state) {
    FileStream stream(folder / "large");
    http.Get(url, stream);
  }
  state.counters["peak_growth_kb"] = static_cast<double>(maxResidentKb() - before);
  state.SetBytesProcessed(state.iterations() * kLargeBodyBytes);
}
BENCHMARK(LargeBodyMemoryGrowth)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  server().answer("/body", {.generatedBytes = kBodyBytes});
  server().answer("/large", {.generatedBytes = kLargeBodyBytes});
  return lpbench::runWithRatios(argc, argv,
                                {{"TSimpleHTTP into a file / bare libcurl", "SimpleHttpGetToFile", "BareLibcurl"}},
                                {lpbench::Clock::Real});
}
