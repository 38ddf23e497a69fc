#pragma once
// A fresh host over the fake transport, with scripted dialogs and a known queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "store/process_values.h"
#include "store/series/imsg_queue.h"
#include "store/series/w_object.h"
#include "terminal/assets/ativo_calculado.h"
#include "terminal/host/terminal_host.h"
#include "tests/support/fake_dde_transport.h"
#include "tests/support/temp_dir.h"

namespace terminal {

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    store::IMsgQueue().clear();
    store::resetObjectIds();
    platform::setDialogs(&dialogs);
  }
  void TearDown() override {
    host.reset();
    platform::setDialogs(nullptr);
  }

  // A host whose data folder is `data` (empty: none).
  TerminalHost& makeHost(const std::filesystem::path& data = {}) {
    auto t = std::make_unique<FakeDdeTransport>();
    fake = t.get();
    host = std::make_unique<TerminalHost>(data, std::move(t), [this](const std::string& s) { screen.push_back(s); });
    return *host;
  }

  // Every pending message, oldest first.
  static std::vector<std::uint32_t> drain() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t m = 0; store::IMsgQueue().take(m);) out.push_back(m);
    return out;
  }

  platform::ScriptedDialogs dialogs;
  std::vector<std::string> screen;
  FakeDdeTransport* fake = nullptr;
  std::unique_ptr<TerminalHost> host;
};

// Sunday 7 January 2024.
inline constexpr std::uint16_t kSunday = 45298;

// A host whose clock stands at kSunday, 14:30.
class FixedDayTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    platform::setClockSource([] { return platform::LocalDateTime{2024, 1, 7, 14, 30, 0, 0}; });
    savedToday_ = store::Hoje;
    store::Hoje = kSunday;
    makeHost();
  }
  void TearDown() override {
    TerminalTest::TearDown();
    store::Hoje = savedToday_;
    platform::setClockSource({});
  }
  // A computed asset of the collection with that last price.
  TAtivoCalculado& quote(const std::string& code, double value) {
    auto* a = dynamic_cast<TAtivoCalculado*>(host->findAsset(code));
    if (!a) a = static_cast<TAtivoCalculado*>(host->adiciona(std::make_unique<TAtivoCalculado>(code)));
    a->NovoValor(value);
    return *a;
  }

 private:
  std::uint16_t savedToday_ = 0;
};

}  // namespace terminal
