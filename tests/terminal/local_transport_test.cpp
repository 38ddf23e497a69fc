/*
 * Tests a DDE-style conversation layer carried over Unix stream sockets. It checks frame encoding
 * and reassembly, the cap on output waiting for a slow reader, and the parsing of simulator
 * scripts. It also follows the full path from a quote simulator through sockets in a private
 * folder to the host's DDE variables and assets. The fixture starts a QuoteSimulator that serves
 * parsed script packets and a TerminalHost whose LocalDdeTransport uses the same folder, then
 * drives both from one thread by polling their descriptors and calling step and pump in turn.
 * Other tests require that folders, servers and clients of other users be refused, with the reason
 * given in the error or the log.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <string>

#include "terminal/assets/terminal_codes.h"
#include "terminal/dde/ativo_momento.h"
#include "terminal/dde/dde_frame.h"
#include "terminal/dde/local_dde_transport.h"
#include "terminal/host/wex_imsg_dispatcher.h"
#include "terminal/simulator/quote_script.h"
#include "terminal/simulator/quote_simulator.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

TEST(Frames, ReadAcrossPiecesAndRefuseBrokenOnes) {
  // The data holds an embedded NUL and is given by length, so framing must carry it through rather
  // than stop there.
  const Frame a{FrameType::Data, kFormatText, kFlagAckWanted, "PETR4", std::string("1\t2\0", 4)};
  const Frame b{FrameType::Initiate, 0, 0, "COTACAO", ""};
  const std::string bytes = encodeFrame(a) + encodeFrame(b);
  FrameReader reader;
  Frame f;
  // Feeds all but the last byte one at a time: the first frame must assemble across these pieces,
  // while the second waits for the final byte.
  for (char c : bytes.substr(0, bytes.size() - 1)) reader.append(std::string_view(&c, 1));
  ASSERT_EQ(reader.next(f), FrameReader::Result::Frame);
  EXPECT_EQ(f, a);
  EXPECT_EQ(reader.next(f), FrameReader::Result::NeedMore);
  reader.append(bytes.substr(bytes.size() - 1));
  ASSERT_EQ(reader.next(f), FrameReader::Result::Frame);
  EXPECT_EQ(f, b);

  // Each byte string is a malformed head or body that must give Broken, not NeedMore.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"body shorter than its head", std::string("\x06\0\0\0\x07\0\0\0\0\0", 10)},
               {"body beyond the limit", std::string("\x00\x00\x20\x00", 4)},
               {"unknown type", std::string("\x07\0\0\0\x08\0\0\0\0\0\0", 11)},
               {"item past the frame", std::string("\x08\0\0\0\x07\0\0\0\0\x05\0X", 12)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameReader r;
    r.append(c.bytes);
    EXPECT_EQ(r.next(f), FrameReader::Result::Broken);
  }
}

// Sends 200 frames of 64 KiB through one end of a socket pair. A peer that drains 100 KiB after
// each send must receive them all, in order and intact. A peer that never reads must make the
// sender report overflow, refuse to flush and drop its queue. In both cases the output waiting
// never exceeds kMaxWaitingOutput.
TEST(FramedSockets, APeerThatKeepsUpGetsEverythingOneThatDoesNotIsCutOff) {
  struct Case {
    const char* what;
    std::size_t readsPerFrame;  // bytes the peer takes after each frame sent
  } cases[] = {{"keeps up in small pieces", 100 * 1024}, {"never reads", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    FramedSocket sender(fds[0]);
    FrameReader reader;
    // Reads without blocking, up to most bytes, into the frame reader, and stops early once the
    // socket has nothing left or has closed.
    const auto take = [&](std::size_t most) {
      char buffer[4096];
      while (most > 0) {
        const ssize_t n = recv(fds[1], buffer, std::min(most, sizeof buffer), MSG_DONTWAIT);
        if (n <= 0) return;
        reader.append(std::string_view(buffer, static_cast<std::size_t>(n)));
        most -= static_cast<std::size_t>(n);
      }
    };
    const int frames = 200;  // 12.8 MB: far past the cap and the socket's buffers
    std::size_t mostWaiting = 0;
    // Sending stops as soon as the sender has overflowed, which is how the never-read case ends
    // early.
    for (int i = 0; i < frames && !sender.overflowed(); ++i) {
      sender.send(
          {FrameType::Data, kFormatText, 0, "I" + std::to_string(i), std::string(64 * 1024, char('a' + i % 26))});
      mostWaiting = std::max(mostWaiting, sender.waitingOutput());
      take(c.readsPerFrame);
      sender.flush();
    }
    EXPECT_LE(mostWaiting, kMaxWaitingOutput);
    if (c.readsPerFrame) {
      // Drains whatever is still queued, with up to 100 rounds of reading everything and flushing.
      for (int idle = 0; idle < 100 && sender.waitingOutput() > 0; ++idle) {
        take(SIZE_MAX);
        sender.flush();
      }
      take(SIZE_MAX);
      Frame f;
      int received = 0;
      // The frame index must match the item name and the repeated letter, which checks both order
      // and content.
      for (; reader.next(f) == FrameReader::Result::Frame; ++received) {
        ASSERT_EQ(f.item, "I" + std::to_string(received));
        ASSERT_EQ(f.data, std::string(64 * 1024, char('a' + received % 26)));
      }
      EXPECT_EQ(received, frames);
      EXPECT_FALSE(sender.overflowed());
    } else {
      EXPECT_TRUE(sender.overflowed());
      EXPECT_FALSE(sender.flush());
      EXPECT_EQ(sender.waitingOutput(), 0u);  // nothing kept for a connection that is over
    }
    close(fds[1]);
  }
}

// Covers comment lines, blank lines and CRLF endings, the text escapes including a two-digit hex
// one, and space-separated hex for XLTABLE. It also checks a lowercase service name and a bitmap
// format, which maps to kFormatRefused.
TEST(QuoteScript, ReadsFormatsAndEscapes) {
  std::vector<ScriptPacket> packets;
  std::string error;
  ASSERT_TRUE(
      parseQuoteScript("# comment\r\n\nSERVIDOR|COTACAO|*|text|1\\t2\\r\\n\\0\\\\\\x41\n"
                       "tiblink|TIB|ABC|XLTABLE|10 00 04 00\n"
                       "BC|ATIVO|X|bitmap|ff\n",
                       packets, error))
      << error;
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0].item, "*");
  EXPECT_EQ(packets[0].format, kFormatText);
  EXPECT_EQ(packets[0].data, std::string("1\t2\r\n\0\\A", 8));
  EXPECT_EQ(packets[1].format, kFormatXlTable);
  EXPECT_EQ(packets[1].data, std::string("\x10\0\x04\0", 4));
  EXPECT_EQ(packets[2].format, kFormatRefused);

  struct Case {
    const char* line;
    const char* error;
  } cases[] = {{"A|B|C|text", "linha 1: esperados SERVIÇO|TÓPICO|ITEM|FORMATO|DADOS"},
               {"A||C|text|x", "linha 1: serviço, tópico e item não podem ser vazios"},
               {"A|B|C|text|\\q", "linha 1: escape desconhecido \"\\q\""},
               {"A|B|C|text|\\x4", "linha 1: \"\\x\" sem dois dígitos hexadecimais"},
               {"A|B|C|text|x\\", "linha 1: \"\\\" no fim do texto"},
               {"A|B|C|xltable|1 0", "linha 1: dados hexadecimais inválidos"},
               {"A|B|C|raw|123", "linha 1: dados hexadecimais inválidos"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptPacket> none;
    EXPECT_FALSE(parseQuoteScript(c.line, none, error));
    EXPECT_EQ(error, c.error);
  }
}

// A host and a simulator over sockets in a private folder, both run from this thread.
class LocalTransportTest : public TerminalTest {
 protected:
  // Parses the script, starts a simulator serving it from folder(), and builds a host whose
  // transport connects through the same folder, collecting screen lines. serverPeer and clientPeer
  // set how each end learns its peer's user, so a test can make either side look like another
  // user.
  void start(const std::string& script, PeerUser serverPeer = {}, PeerUser clientPeer = {}) {
    std::vector<ScriptPacket> packets;
    std::string error;
    ASSERT_TRUE(parseQuoteScript(script, packets, error)) << error;
    simulator = std::make_unique<QuoteSimulator>(folder(), packets, true, serverPeer);
    ASSERT_TRUE(simulator->start(error)) << error;
    host = std::make_unique<TerminalHost>("", std::make_unique<LocalDdeTransport>(folder(), clientPeer),
                                          [this](const std::string& s) { screen.push_back(s); });
  }
  // Socket folder inside the fixture's temporary directory; several tests change its mode and
  // owner.
  std::filesystem::path folder() const { return dir.path() / "dde"; }

  // Runs both ends until `done` holds or nothing moves for a while.
  template <typename Done>
  bool runUntil(Done done) {
    // Each round waits up to 20 ms on both ends' descriptors, then steps the simulator and pumps
    // the host. There are at most 50 rounds, after which done is checked one last time.
    for (int idle = 0; idle < 50 && !done(); ++idle) {
      std::vector<pollfd> fds;
      for (int fd : simulator->descriptors()) fds.push_back({fd, POLLIN, 0});
      for (int fd : host->transport().descriptors()) fds.push_back({fd, POLLIN, 0});
      poll(fds.data(), fds.size(), 20);
      simulator->step(false, log);
      host->pump();
    }
    return done();
  }

  lptest::TempDir dir;
  std::unique_ptr<QuoteSimulator> simulator;
  // The simulator's log, expected to stay empty on success and searched for the reason when a
  // connection is refused.
  std::string log;
};

// One spreadsheet cell receives 12,5, then a bitmap the host refuses with a single beep, then -3.
// Meanwhile a tab-separated quote line fills stored values 1 and 3 of an asset. The socket folder
// must have been created with mode 0700.
TEST_F(LocalTransportTest, PacketsFlowToVariablesAndAssets) {
  start(
      "PLANILHA|Folha1|A1|text|12,5\n"
      "PLANILHA|Folha1|A1|bitmap|0102\n"
      "PLANILHA|Folha1|A1|text|-3\n"
      "SERVIDOR|COTACAO|*|text|30.5\\t\\t7\n");
  struct stat st {};
  ASSERT_EQ(stat(folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Registered with letter cases unlike the script's service, topic and item, and still expected
  // to receive the values.
  const std::uint16_t n = host->ddeVars().CadastraVarDDE("planilha|FOLHA1!a1");
  auto* m =
      static_cast<TAtivoMomento*>(host->adiciona(std::make_unique<TAtivoMomento>("PETR4", "PETR4.SA", host->dde())));
  ASSERT_TRUE(runUntil([&] { return simulator->pendingPackets() == 0 && m->TemDados(); })) << log;
  // Waits for the last value, -3, to arrive with status 0.
  ASSERT_TRUE(runUntil([&] {
    int status = 1;
    return host->ddeVars().ValorVarDDE(n, status) == -3 && status == 0;
  }));
  EXPECT_EQ(m->storedValue(1), 30.5);
  EXPECT_EQ(m->storedValue(3), 7);
  EXPECT_TRUE(dialogs.messages().empty());
  EXPECT_EQ(dialogs.calls.size(), 1u);  // the beep of the refused format
  EXPECT_TRUE(log.empty()) << log;
}

// Destroying the simulator closes its end. The host must then drop the variable and send listeners
// a ConversationLost message carrying the conversation's number.
TEST_F(LocalTransportTest, AServerThatGoesAwayEndsTheConversation) {
  start("PLANILHA|Folha1|A1|text|1\n");
  const std::uint16_t n = host->ddeVars().CadastraVarDDE("PLANILHA|Folha1!A1");
  ASSERT_TRUE(runUntil([&] { return simulator->pendingPackets() == 0; }));
  std::vector<std::uint32_t> heard;
  TWexIMsgDispacher listener(*host, nullptr, [&](std::uint32_t m) { heard.push_back(m); });
  simulator.reset();
  // Pumps every 10 ms, up to 50 times, until the variable is gone.
  for (int i = 0; i < 50 && host->ddeVars().find(n); ++i) {
    poll(nullptr, 0, 10);
    host->pump();
  }
  EXPECT_EQ(host->ddeVars().find(n), nullptr);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], store::makeMessage(imsg::ConversationLost, host->dde().conversations()[0]->number()));
}

// First the client sees the server as another user: the conversation exists with server 0, and one
// dialog gives the socket path and the foreign uid. Then the roles swap, and the simulator refuses
// the host, logs why and keeps its packet unsent.
TEST_F(LocalTransportTest, OtherUsersAreRefusedAtBothEnds) {
  const PeerUser stranger = [](int) { return std::optional<uid_t>(geteuid() + 1); };
  start("PLANILHA|Folha1|A1|text|1\n", {}, stranger);
  EXPECT_NE(host->dde().Conversa("PLANILHA", "Folha1"), nullptr);
  EXPECT_EQ(host->dde().Conversa("PLANILHA", "Folha1")->server(), 0u);
  EXPECT_EQ(dialogs.messages(),
            std::vector<std::string>{"Erro na comunicação com PLANILHA: " + (folder() / "planilha").string() +
                                     ": a conexão é de outro "
                                     "usuário (" +
                                     std::to_string(geteuid() + 1) + ")"});

  host.reset();
  simulator.reset();
  start("PLANILHA|Folha1|A1|text|1\n", stranger, {});
  host->ddeVars().CadastraVarDDE("PLANILHA|Folha1!A1");
  runUntil([&] { return !log.empty(); });
  EXPECT_NE(log.find("conexão recusada: a conexão é de outro usuário"), std::string::npos) << log;
  EXPECT_EQ(simulator->pendingPackets(), 1u);
}

TEST_F(LocalTransportTest, FoldersOpenToOthersOrOwnedByThemAreRefused) {
  std::filesystem::create_directory(folder());
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;
    const char* reason;
  } cases[] = {{"group access", 0750, geteuid(), "está aberta a outros usuários"},
               {"another owner", 0700, geteuid() + 1, "pertence a outro usuário"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(chmod(folder().c_str(), c.mode), 0);
    ASSERT_EQ(chown(folder().c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    std::string error;
    // Changing the owner to another uid must succeed here, so these cases need the right to change
    // file owners.
    EXPECT_FALSE(prepareSocketFolder(folder(), error));
    EXPECT_NE(error.find(folder().string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    QuoteSimulator s(folder(), {{"A", "B", "C", kFormatText, "1"}}, true);
    EXPECT_FALSE(s.start(error));
  }
  // Restores the current user as the folder's owner before the fixture ends.
  ASSERT_EQ(chown(folder().c_str(), geteuid(), static_cast<gid_t>(-1)), 0);
}

// Sends a large packet to every client that advises, on every step.
class FloodingHandler : public LocalDdeServer::Handler {
 public:
  bool onInitiate(LocalDdeServer&, LocalDdeServer::Client, const std::string&) override { return true; }
  void onOrder(LocalDdeServer&, LocalDdeServer::Client client, FrameType type, std::uint16_t,
               const std::string&) override {
    // Only advise orders register a client for flooding.
    if (type == FrameType::Advise) advised.push_back(client);
  }
  // A client the server ends is forgotten, so later rounds send only to live clients.
  void onEnd(LocalDdeServer&, LocalDdeServer::Client client) override { std::erase(advised, client); }
  std::vector<LocalDdeServer::Client> advised;
};

// A raw client connects, initiates and advises, then reads nothing. The server keeps sending 64
// KiB packets until it drops that client. The drop must leave no clients, empty the handler's list
// through onEnd, and log the reason.
TEST_F(LocalTransportTest, AClientThatNeverReadsIsDroppedWithALine) {
  FloodingHandler handler;
  LocalDdeServer server("flood", handler);
  std::string error;
  ASSERT_TRUE(server.listen(folder(), error)) << error;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (folder() / "flood").string();
  // The address was value-initialised, so copying only the characters leaves sun_path
  // NUL-terminated.
  std::memcpy(address.sun_path, path.c_str(), path.size());
  ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string orders =
      encodeFrame({FrameType::Initiate, 0, 0, "T", {}}) + encodeFrame({FrameType::Advise, kFormatText, 0, "X", {}});
  ASSERT_EQ(write(fd, orders.data(), orders.size()), static_cast<ssize_t>(orders.size()));
  // Steps the server every 5 ms until the advise reaches the handler.
  for (int i = 0; i < 50 && handler.advised.empty(); ++i) {
    poll(nullptr, 0, 5);
    server.step(log);
  }
  ASSERT_EQ(handler.advised.size(), 1u);
  // Far more than the socket's buffers and the cap together; the client reads nothing.
  const std::string packet(64 * 1024, 'x');
  for (int i = 0; i < 256 && server.clients() > 0; ++i) {
    // Iterates a copy, so entries that onEnd erases during the round do not disturb the loop.
    for (LocalDdeServer::Client c : std::vector(handler.advised)) server.sendData(c, kFormatText, "X", packet, false);
    server.step(log);
  }
  EXPECT_EQ(server.clients(), 0);
  EXPECT_TRUE(handler.advised.empty());
  EXPECT_NE(log.find("flood: o cliente não lê o que recebe"), std::string::npos) << log;
  close(fd);
}

// Each case sets the folder's mode and owner, then connects with a fresh transport. connect must
// return 0, with the reason in the error when one applies and an empty error when no server
// answered.
TEST_F(LocalTransportTest, ConnectSaysWhyAConversationWasRefused) {
  start("PLANILHA|Folha1|A1|text|1\n");
  {
    // What a server that died leaves behind: a socket nobody listens on.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder() / "morto").string();
    std::memcpy(address.sun_path, path.c_str(), path.size());
    // Binding creates the socket file, and closing without listen leaves a path on which
    // connections are refused.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  const PeerUser stranger = [](int) { return std::optional<uid_t>(geteuid() + 1); };
  struct Case {
    const char* what;
    const char* service;
    mode_t mode;
    uid_t owner;
    PeerUser peer;
    const char* reason;  // empty: nobody answered
  } cases[] = {{"nobody serves", "NINGUEM", 0700, geteuid(), {}, ""},
               {"a server that died", "MORTO", 0700, geteuid(), {}, ""},
               {"folder open to others", "PLANILHA", 0750, geteuid(), {}, "está aberta a outros usuários"},
               {"folder of another user", "PLANILHA", 0700, geteuid() + 1, {}, "pertence a outro usuário"},
               {"server of another user", "PLANILHA", 0700, geteuid(), stranger, "a conexão é de outro usuário"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(chmod(folder().c_str(), c.mode), 0);
    ASSERT_EQ(chown(folder().c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    LocalDdeTransport transport(folder(), c.peer);
    std::string error;
    EXPECT_EQ(transport.connect(c.service, "Folha1", error), 0u);
    if (*c.reason)
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    else
      EXPECT_EQ(error, "");
  }
  // Restores mode 0700 and the current user as owner after the last case.
  ASSERT_EQ(chmod(folder().c_str(), 0700), 0);
  ASSERT_EQ(chown(folder().c_str(), geteuid(), static_cast<gid_t>(-1)), 0);
}

// Service names with a slash, dot names, an empty name, an embedded NUL, or 120 characters (more
// than sun_path holds) must open no conversation and show no dialog. Registering a variable whose
// service is ".." must throw.
TEST_F(LocalTransportTest, ServiceNamesThatCannotBeSocketsOpenNothing) {
  start("PLANILHA|Folha1|A1|text|1\n");
  for (const std::string& service :
       std::vector<std::string>{"a/b", ".", "..", "", std::string("a\0b", 3), std::string(120, 'x')}) {
    SCOPED_TRACE(service);
    EXPECT_EQ(host->dde().Conversa(service, "T"), nullptr);
  }
  EXPECT_THROW(host->ddeVars().CadastraVarDDE("../x|T!I"), std::runtime_error);
  EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace
}  // namespace terminal
