// Datagrams between members of a group, inside the test's own network namespace.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "libs/vornet32/datagram_service.h"
#include "libs/vornet32/wire_format.h"
#include "tests/support/child_process.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/vornet32/vornet32_exports.h"

namespace {

using lptest::ChildProcess;

// Builds the 21-byte header the library puts on the wire. It is 5 bytes of magic and version 1,
// then the name cut to 15 bytes and padded with spaces to 16, so byte 16 is always a space. For
// example, "GRUPO" becomes the 5 bytes, "GRUPO" and 11 spaces.
std::string header(const std::string& name) {
  std::string padded = name.substr(0, 15);
  padded.resize(16, ' ');
  return std::string("VORN\x01", 5) + padded;
}

// Each byte becomes two lowercase digits, high nibble first, so '\xe7' gives "e7". Iterating as
// unsigned char keeps bytes above 0x7f from shifting as negative values.
std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char b : bytes) text += {kDigits[b >> 4], kDigits[b & 0xF]};
  return text;
}

sockaddr_in addressOf(const char* ip) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(vornet::kGroupPort);
  inet_pton(AF_INET, ip, &address.sin_addr);
  return address;
}

// A plain socket of the test's own, outside the library.
class RawSocket {
 public:
  RawSocket() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {}
  ~RawSocket() { close(fd_); }
  // Joins the group as a bystander that sees every datagram on the wire.
  void joinGroup() {
    // SO_REUSEADDR lets this socket bind the group port alongside other members' sockets on the
    // same host.
    const int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in group = addressOf(vornet::kGroupAddress);
    // Binding to the group address rather than to any address limits this socket to datagrams sent
    // to the group.
    ASSERT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&group), sizeof group), 0);
    ip_mreqn request{};
    request.imr_multiaddr = group.sin_addr;
    ASSERT_EQ(setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request), 0);
    // With a 10-second receive timeout, a datagram that never comes makes receive() return an
    // empty string instead of blocking the test.
    const timeval patience{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  }
  void sendTo(const char* ip, const std::string& bytes) {
    const sockaddr_in to = addressOf(ip);
    // The whole datagram must go out in one sendto, because the library sees each datagram as one
    // unit.
    ASSERT_EQ(sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()));
  }
  std::string receive() {
    char buffer[2048];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    return n < 0 ? "" : std::string(buffer, static_cast<std::size_t>(n));
  }

 private:
  int fd_;
};

// groupName takes a length-prefixed byte string: one byte holding the length, then the name's
// bytes.
vornet::GroupName nameOf(const std::string& name) {
  std::vector<unsigned char> prefixed{static_cast<unsigned char>(name.size())};
  prefixed.insert(prefixed.end(), name.begin(), name.end());
  return vornet::groupName(prefixed.data());
}

// Uses 800 bytes, the most a payload holds; a length of 0 from the service gives an empty string.
std::string readService(vornet::DatagramService& service) {
  std::uint8_t buffer[800];
  const std::size_t n = service.read(buffer);
  return std::string(reinterpret_cast<const char*>(buffer), n);
}

bool waitUntilWaiting(vornet::DatagramService& service, std::size_t count) {
  // Polls every 5 ms up to 2000 times, about 10 seconds. The result is true only on an exact
  // match, so a duplicated arrival fails as surely as a missing one.
  for (int tries = 0; tries < 2000 && service.waiting() < count; ++tries) usleep(5000);
  return service.waiting() == count;
}

class Exchange : public testing::Test {
 protected:
  // The library stays loaded across tests: each starts it terminated and drained.
  void SetUp() override {
    // Ends any membership the previous test left. The loop then drops whatever is still queued, so
    // each test's reads see only its own traffic.
    lib.termina();
    while (!lib.read().empty()) {}
  }
  void TearDown() override { lib.termina(); }

  // One static instance keeps the library loaded, and its state with it, for the whole suite.
  static lptest::Vornet32 lib;
};
lptest::Vornet32 Exchange::lib;

TEST_F(Exchange, NameOnTheWireIsItsFirst15BytesAndASpace) {
  RawSocket wire;
  wire.joinGroup();
  // The bystander joins first, so it is already a member when the datagram goes out.
  ASSERT_TRUE(lib.join("ABCDEFGHIJKLMNOPQRST"));
  ASSERT_EQ(lib.send("oi"), 0);
  EXPECT_EQ(wire.receive(), std::string("VORN\x01", 5) + "ABCDEFGHIJKLMNO " + "oi");
  EXPECT_EQ(lib.nextDatagram(), "oi");  // the sender is a member too
}

TEST_F(Exchange, KeepsOnlyWellFormedDatagramsSentToTheGroupUnderItsName) {
  ASSERT_TRUE(lib.join("GRUPO"));
  RawSocket stranger;
  const std::string mine = header("GRUPO");
  // Each would be read before the closing one if it were kept: the wire keeps their order.
  const struct {
    const char* name;
    const char* to;
    std::string datagram;
  } dropped[] = {
      {"runt", vornet::kGroupAddress, mine.substr(0, 20)},
      {"wrong magic", vornet::kGroupAddress, "VORM" + mine.substr(4) + "x"},
      {"version 2", vornet::kGroupAddress, "VORN\x02" + mine.substr(5) + "x"},
      {"another name", vornet::kGroupAddress, header("OUTRO") + "x"},
      {"801 bytes", vornet::kGroupAddress, mine + std::string(801, 'x')},
      {"to the host, not the group", "127.0.0.1", mine + "x"},
  };
  // None of these should be kept: a 20-byte runt, wrong magic, version 2, another name, an
  // 801-byte payload, and a datagram sent directly to the host.
  for (const auto& d : dropped) {
    SCOPED_TRACE(d.name);
    stranger.sendTo(d.to, d.datagram);
  }
  // Sent last, so nextDatagram returns "fim" first only if every earlier datagram was dropped.
  stranger.sendTo(vornet::kGroupAddress, mine + "fim");
  EXPECT_EQ(lib.nextDatagram(), "fim");
  EXPECT_EQ(lib.read(), "");
}

TEST_F(Exchange, SendAnswersByLength) {
  ASSERT_TRUE(lib.join("TAMANHO"));
  const std::string bytes(900, 'z');
  const struct {
    const char* name;
    int32_t length;
    uint8_t result;
    std::size_t received;  // 0: nothing sent
  } cases[] = {
      {"800", 800, 0, 800},
      {"801 is refused", 801, 1, 0},
      {"only the low 16 bits count", 0x10000 + 5, 0, 5},
      {"65535 is refused", 0xFFFF, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // manda gets the raw 32-bit length. 0x10005 is taken as 5 and sends 5 bytes, while 801 and
    // 65535 are over 800 and give result 1.
    EXPECT_EQ(lib.manda(bytes.data(), c.length), c.result);
    // The marker follows every case: for a refused length, the next datagram must be the marker
    // itself, which proves nothing was sent.
    ASSERT_EQ(lib.send("marca"), 0);
    if (c.received > 0) {
      EXPECT_EQ(lib.nextDatagram(), bytes.substr(0, c.received));
    }
    EXPECT_EQ(lib.nextDatagram(), "marca");
  }
}

TEST_F(Exchange, RestartKeepsTheRingAndOneReceiver) {
  vornet::DatagramService service;
  ASSERT_TRUE(service.start(nameOf("REINICIO"))) << service.errorText();
  ASSERT_TRUE(lib.join("REINICIO"));
  ASSERT_EQ(lib.send("um"), 0);
  ASSERT_TRUE(waitUntilWaiting(service, 1));
  // Starting again while already active must keep "um" in the ring. The exact counts that follow
  // fail if a second receiver doubled the arrivals.
  ASSERT_TRUE(service.start(nameOf("REINICIO"))) << service.errorText();
  ASSERT_EQ(lib.send("dois"), 0);
  ASSERT_TRUE(waitUntilWaiting(service, 2));
  ASSERT_EQ(lib.send("tres"), 0);
  ASSERT_TRUE(waitUntilWaiting(service, 3));
  // Reading all three empties the ring, so the next wait looks for a count of 1.
  for (const char* expected : {"um", "dois", "tres"}) EXPECT_EQ(readService(service), expected);

  // Terminated, it keeps what came and still sends under its name, but receives no more.
  ASSERT_EQ(lib.send("quatro"), 0);
  ASSERT_TRUE(waitUntilWaiting(service, 1));
  service.stop();
  EXPECT_FALSE(service.active());
  // Even stopped, the service still sends under its name, and the library receives it as "cinco".
  EXPECT_EQ(service.send(reinterpret_cast<const std::uint8_t*>("cinco"), 5), vornet::kSent);
  EXPECT_EQ(lib.send("seis"), 0);
  // The library's member saw everything, its own sends included.
  for (const char* expected : {"um", "dois", "tres", "quatro", "cinco", "seis"})
    EXPECT_EQ(lib.nextDatagram(), expected);
  // "seis" came after stop, so only "quatro", which arrived before it, is left to read.
  EXPECT_EQ(readService(service), "quatro");
  EXPECT_EQ(readService(service), "");
}

TEST_F(Exchange, ProcessesOfOneHostShareTheGroup) {
  const char* tool = VORNET_TOOL;
  ChildProcess first(tool, {"vornet", "listen", "MESA", "--count", "2", "--timeout", "20"});
  ChildProcess second(tool, {"vornet", "listen", "MESA", "--count", "2", "--timeout", "20"});
  // Listens to a different name with a 2-second timeout, so the MESA traffic must never reach it.
  ChildProcess other(tool, {"vornet", "listen", "OUTRA", "--count", "1", "--timeout", "2"});
  // Each listener must have a non-empty line on standard error before anything is sent.
  for (auto* listener : {&first, &second, &other}) ASSERT_NE(listener->errorLine(), "");

  lptest::TempDir dir;
  // 800 bytes is the largest payload accepted, and 0xe7 bytes check that high bytes pass through
  // unchanged.
  const std::string large(800, '\xe7');
  const auto file = dir.write("datagrama", large);
  ChildProcess fromFile(tool, {"vornet", "send", "MESA", file.string()});
  EXPECT_EQ(fromFile.finish().status, 0);
  ChildProcess fromInput(tool, {"vornet", "send", "MESA"});
  // Four bytes with a NUL and a trailing newline, which must arrive as one 4-byte datagram.
  EXPECT_EQ(fromInput.finish(std::string("a\0b\n", 4)).status, 0);

  // Each datagram is one hex line, in the order sent, and both MESA listeners must see both.
  const std::string expected = hex(large) + "\n" + hex(std::string("a\0b\n", 4)) + "\n";
  for (auto* listener : {&first, &second}) {
    const auto outcome = listener->finish();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, expected);
  }
  const auto outcome = other.finish();
  EXPECT_EQ(outcome.status, 1);  // the time-out came before its one datagram
  EXPECT_EQ(outcome.out, "");
}

TEST_F(Exchange, ToolStatusAndMessages) {
  const char* tool = VORNET_TOOL;
  const struct {
    const char* name;
    std::vector<std::string> argv;
    std::string input;
    int status;
    std::string message;   // part of standard error
    // The default "" matches any output, and an empty message matches any standard error, because
    // find("") returns 0.
    std::string out = "";  // how standard output starts
  } cases[] = {
      {"sent", {"vornet", "send", "T", "-"}, "x", 0, ""},
      {"empty input", {"vornet", "send", "T"}, "", 1, "vazia"},
      {"too long", {"vornet", "send", "T"}, std::string(801, 'x'), 1, "0x01"},
      {"missing file", {"vornet", "send", "T", "/nao/existe"}, "", 1, "/nao/existe"},
      {"time-out short of the count", {"vornet", "listen", "T", "--count", "1", "--timeout", "0.2"}, "", 1, "0 de 1"},
      {"time-out without a count", {"vornet", "listen", "T", "--timeout", "0.2"}, "", 0, "registrado"},
      {"no command", {"vornet"}, "", 2, "send ou listen"},
      {"unknown command", {"vornet", "ouvir", "T"}, "", 2, "ouvir"},
      {"send without a name", {"vornet", "send"}, "", 2, "NOME"},
      {"bad count", {"vornet", "listen", "T", "--count", "0"}, "", 2, "--count"},
      {"bad time-out", {"vornet", "listen", "T", "--timeout", "x"}, "", 2, "--timeout"},
      {"unknown option", {"vornet", "listen", "T", "--loud"}, "", 2, "--loud"},
      {"version", {"vornet", "--version"}, "", 0, "", "vornet " LP_VERSION "\n"},
      {"help, whatever else is given", {"vornet", "ouvir", "--help"}, "", 0, "", "Uso: vornet send NOME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess run(tool, c.argv);
    const auto outcome = run.finish(c.input);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.starts_with(c.out)) << outcome.out;
  }
}

TEST_F(Exchange, ListenEndsCleanlyOnSignals) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    ChildProcess listener(VORNET_TOOL, {"vornet", "listen", "SINAL"});
    ASSERT_NE(listener.errorLine(), "");
    // The signal goes out only after the listener has written its first error line.
    listener.sendSignal(signal);
    const auto outcome = listener.finish();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");  // terminated: the library has nothing to say
  }
}

TEST_F(Exchange, NoRouteToTheGroupRefusesToStart) {
  ASSERT_TRUE(lib.join("ROTA"));
  // Ending here leaves the library with a name from the successful join but no membership.
  lib.termina();
  ASSERT_EQ(lptest::runCommand("ip route del 224.0.0.0/4 dev lo").first, 0);
  struct RouteBack {
    // The destructor restores the route when the test body's scope ends, even if an assertion
    // returns early.
    ~RouteBack() { lptest::runCommand("ip route add 224.0.0.0/4 dev lo"); }
  } routeBack;

  EXPECT_FALSE(lib.join("ROTA"));
  EXPECT_EQ(lib.send("x"), 0x40);  // named before, but the system has nowhere to send it
  vornet::DatagramService service;
  EXPECT_FALSE(service.start(nameOf("ROTA")));
  // The failure text must name the group address.
  EXPECT_NE(service.errorText().find(vornet::kGroupAddress), std::string::npos) << service.errorText();
  ChildProcess listener(VORNET_TOOL, {"vornet", "listen", "ROTA"});
  const auto outcome = listener.finish();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("ROTA"), std::string::npos) << outcome.err;
}

TEST_F(Exchange, LeftActiveTheLibrarySaysSoOnceAtExit) {
  // Each statement runs in a child process. Standard error must be exactly one line, starting
  // "vornet32: " and naming both TerminaVORNet and SAIDA.
  EXPECT_EXIT(
      {
        lib.join("SAIDA");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^vornet32: [^\n]*TerminaVORNet[^\n]*SAIDA[^\n]*\n$");
  // After termina, exit must print nothing at all.
  EXPECT_EXIT(
      {
        lib.join("SAIDA");
        lib.termina();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^$");
}

TEST_F(Exchange, AForkedChildLeavesTheParentsMembershipAlone) {
  ASSERT_TRUE(lib.join("GARFO"));
  // The child ends through exit(), running the library's destructor in its copy.
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Sends the child's standard error into the pipe before exit runs the library's destructor in
    // the child.
    dup2(errors[1], 2);
    std::exit(0);
  }
  // The parent closes its copy of the write end, so the read loop reaches end of file once the
  // child exits.
  close(errors[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  close(errors[0]);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The child's exit must not print the library's message.
  EXPECT_EQ(said.find("vornet32"), std::string::npos) << said;

  // The parent's membership must still send and receive after the child has gone.
  ASSERT_EQ(lib.send("depois"), 0);
  EXPECT_EQ(lib.nextDatagram(), "depois");
}

}  // namespace
