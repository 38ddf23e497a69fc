// The backup of an installation of 2,000 small files in 40 folders and three
// large ones, against a plain recursive std::filesystem::copy of the same tree.
// The ratio compares processor time: on a shared machine the wall clock mostly
// measures the other processes and the disk's write-back, alike for both.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/setupkeeper/backup_copy.h"
#include "bench/ratio_reporter.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSmallFiles = 2000;
constexpr int kFolders = 40;
constexpr int kLargeFiles = 3;
constexpr std::size_t kLargeBytes = 16u << 20;

const lptest::TempDir& workDir() {
  static const lptest::TempDir dir("backup-bench");
  return dir;
}

const fs::path& installation() {
  static const fs::path root = [] {
    const fs::path root = workDir() / "quorvel32";
    for (int i = 0; i < kSmallFiles; ++i) {
      const fs::path file = root / ("pasta" + std::to_string(i % kFolders)) / ("arquivo" + std::to_string(i) + ".dat");
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << std::string(512 + (i * 37) % 4096, static_cast<char>('a' + i % 26));
    }
    for (int i = 0; i < kLargeFiles; ++i)
      std::ofstream(root / ("grande" + std::to_string(i) + ".bin"), std::ios::binary)
          << std::string(kLargeBytes, static_cast<char>(i));
    return root;
  }();
  return root;
}

template <class Copy>
void run(benchmark::State& state, Copy copy) {
  const fs::path source = installation();
  const fs::path backup = workDir() / "Quorvel32BKP31122012";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(backup);
    ::sync();  // the last round's write-back must not fall into this one's time
    state.ResumeTiming();
    std::string error;
    if (!copy(source, backup, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  fs::remove_all(backup);
}

void BM_Backup(benchmark::State& state) {
  run(state, [](const fs::path& source, const fs::path& backup, std::string& error) {
    std::vector<fs::path> skipped;
    return setupkeeper::copyToBackup(source, backup, skipped, error);
  });
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(lpbench::MinOfRepetitions);

void BM_PlainCopy(benchmark::State& state) {
  run(state, [](const fs::path& source, const fs::path& backup, std::string& error) {
    std::error_code ec;
    fs::copy(source, backup, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    error = ec.message();
    return !ec;
  });
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(lpbench::MinOfRepetitions);

}  // namespace

int main(int argc, char** argv) {
  return lpbench::runWithRatios(argc, argv, {{"backup / plain std::filesystem::copy", "BM_Backup", "BM_PlainCopy"}},
                                {lpbench::Clock::Cpu});
}
