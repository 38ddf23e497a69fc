/*
 * Runs an HTTP/1.1 server on a loopback port for tests. It works in plain mode, over TLS with a
 * freshly made self-signed certificate, or as a proxy that tunnels CONNECT requests. The
 * constructor binds the socket and starts an acceptor thread, and each accepted connection gets
 * its own worker thread. A worker reads requests through Connection, records each in a shared log
 * and answers from the table filled by answer() and redirect(). One mutex guards the answers, the
 * log, the open sockets and the release flag. The destructor shuts every open socket and wakes the
 * acceptor through a pipe before joining all threads.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include <strings.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace lptest {
namespace {

SSL_CTX* makeTlsContext(std::string& certificateFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  // Version value 2 is X.509 v3, which the extensions added below need.
  X509_set_version(cert, 2);
  // The process id as serial keeps certificates from different test processes apart.
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(::getpid()));
  // Backdated by an hour so a client whose clock runs slightly behind still sees it as valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equals subject: the certificate is signed by its own key.
  X509_set_issuer_name(cert, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  // The alternative names cover both host forms a client may use; CA:TRUE and keyCertSign let the
  // certificate serve as its own trust anchor.
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                   std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
  }
  X509_sign(cert, key, EVP_sha256());

  // mkstemp replaces the X's and creates the file exclusively, so parallel test processes never
  // share a certificate file.
  std::string pattern = (std::filesystem::temp_directory_path() / "lptest-cert-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("cannot create the certificate file");
  FILE* out = ::fdopen(fd, "w");
  PEM_write_X509(out, cert);
  std::fclose(out);
  // Set only once the file exists, because the destructor removes whatever path is stored here.
  certificateFile = pattern;

  SSL_CTX* tls = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(tls, cert);
  SSL_CTX_use_PrivateKey(tls, key);
  X509_free(cert);
  EVP_PKEY_free(key);
  return tls;
}

// Any status not listed gets the generic phrase "Status".
const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

int connectTo(const std::string& hostPort) {
  const auto colon = hostPort.rfind(':');
  if (colon == std::string::npos) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(hostPort.c_str() + colon + 1)));
  if (::inet_pton(AF_INET, hostPort.substr(0, colon).c_str(), &address.sin_addr) != 1) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// Case-insensitive lookup in which the first matching header wins. An absent header also gives an
// empty string, so hasHeader tells absence apart from an empty value.
std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return ::strcasecmp(h.first.c_str(), name.c_str()) == 0; });
}

// One accepted socket, read and written through SSL when ssl is set. pending keeps bytes read
// beyond the current request or body, so a pipelined request or an early body is not lost.
struct HttpTestServer::Connection {
  int fd = -1;
  SSL* ssl = nullptr;
  std::string pending;  // bytes read past the last request

  long read(char* buffer, std::size_t n) {
    if (ssl) return SSL_read(ssl, buffer, static_cast<int>(n));
    return ::recv(fd, buffer, n, 0);
  }
  // Loops over partial writes; MSG_NOSIGNAL turns a hung-up peer into a false result instead of
  // SIGPIPE.
  bool write(std::string_view bytes) {
    while (!bytes.empty()) {
      const long put = ssl ? SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()))
                           : ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (put <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
  }
  // The next request's head, up to its blank line; false when the peer closed.
  bool readHead(std::string& head) {
    for (;;) {
      // For pending "GET / HTTP/1.1\r\nHost: x\r\n\r\nBODY", head ends with "x\r\n" and pending
      // keeps "BODY".
      if (const auto end = pending.find("\r\n\r\n"); end != std::string::npos) {
        head = pending.substr(0, end + 2);
        pending.erase(0, end + 4);
        return true;
      }
      char buffer[16384];
      const long got = read(buffer, sizeof buffer);
      if (got <= 0) return false;
      pending.append(buffer, static_cast<std::size_t>(got));
    }
  }
  // Takes exactly n bytes, reading more only while pending is short; any extra stays for the next
  // request.
  bool readBody(std::size_t n, std::string& body) {
    while (pending.size() < n) {
      char buffer[16384];
      const long got = read(buffer, sizeof buffer);
      if (got <= 0) return false;
      pending.append(buffer, static_cast<std::size_t>(got));
    }
    body = pending.substr(0, n);
    pending.erase(0, n);
    return true;
  }
};

HttpTestServer::HttpTestServer(Mode mode) : mode_(mode) {
  // OpenSSL writes to its socket with write(): a client that hung up must not end the test.
  ::signal(SIGPIPE, SIG_IGN);
  if (mode_ == Mode::Tls) tls_ = makeTlsContext(certificateFile_);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays zero from the initializer, so the kernel picks a free port, which getsockname
  // reads back below.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 64) != 0)
    throw std::runtime_error("the test server cannot listen");
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The pipe's only use is to wake the acceptor's poll when the server is destroyed.
  if (::pipe2(wakeFds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // Started last, once every member the acceptor uses is ready.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  {
    const std::lock_guard lock(mutex_);
    // stopping_ makes the acceptor refuse new connections and makes waitForRelease report false.
    stopping_ = true;
    // Also frees any worker stalled in waitForRelease.
    releasedFlag_ = true;
    // shutdown rather than close wakes workers blocked in a read while leaving each descriptor for
    // its worker to close.
    for (const int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
  }
  released_.notify_all();
  [[maybe_unused]] const auto put = ::write(wakeFds_[1], "x", 1);
  // The acceptor is joined before the workers, so no worker can be added to workers_ while the
  // loop below runs.
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
  if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
  if (!certificateFile_.empty()) std::filesystem::remove(certificateFile_);
}

std::string HttpTestServer::url(const std::string& path) const {
  return std::string(mode_ == Mode::Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

// Replaces any earlier answer for the same path. Matching is exact, query string included, after
// an absolute proxy target is cut to its path.
void HttpTestServer::answer(const std::string& path, HttpAnswer answer) {
  const std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

// Makes an answer with an empty body and a Location header.
void HttpTestServer::redirect(const std::string& path, const std::string& location, int status) {
  HttpAnswer a;
  a.status = status;
  a.headers.push_back("Location: " + location);
  answer(path, a);
}

std::vector<RecordedRequest> HttpTestServer::requests() const {
  const std::lock_guard lock(mutex_);
  return log_;
}

// The flag stays set, so any later stalled answer does not wait either.
void HttpTestServer::release() {
  {
    const std::lock_guard lock(mutex_);
    releasedFlag_ = true;
  }
  released_.notify_all();
}

// Blocks until release() or the destructor; false means the server is stopping.
bool HttpTestServer::waitForRelease() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [this] { return releasedFlag_; });
  return !stopping_;
}

void HttpTestServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    // A failed poll, for example one interrupted by a signal, is simply retried.
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Checking stopping_ and registering the descriptor under one lock means the destructor's
    // shutdown loop sees this socket, or this loop sees stopping_.
    const std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    openFds_.push_back(fd);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void HttpTestServer::serve(int fd) {
  Connection connection;
  connection.fd = fd;
  if (tls_) {
    connection.ssl = SSL_new(static_cast<SSL_CTX*>(tls_));
    SSL_set_fd(connection.ssl, fd);
    // A failed handshake leaves errors on the thread's OpenSSL queue; they are cleared so they do
    // not surface in later calls.
    if (SSL_accept(connection.ssl) != 1) ERR_clear_error();
  }
  RecordedRequest request;
  // Requests are served only after a completed handshake, and the connection stays open while
  // serveRequest says it may carry another request.
  if (!connection.ssl || SSL_is_init_finished(connection.ssl))
    while (serveRequest(connection, request)) {}
  if (connection.ssl) {
    SSL_shutdown(connection.ssl);
    SSL_free(connection.ssl);
  }
  const std::lock_guard lock(mutex_);
  // Removed from openFds_ before close, so the destructor never shuts down a descriptor number
  // that the system has already reused.
  openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
  ::close(fd);
}

// Returns true only when the connection may carry another request; false ends it.
bool HttpTestServer::serveRequest(Connection& connection, RecordedRequest& request) {
  std::string head;
  if (!connection.readHead(head)) return false;
  request = {};
  const auto lineEnd = head.find("\r\n");
  request.line = head.substr(0, lineEnd);
  // Lines without a colon are skipped, and spaces after the colon are trimmed while trailing text
  // is kept.
  for (std::size_t at = lineEnd + 2; at < head.size();) {
    const auto end = head.find("\r\n", at);
    const std::string line = head.substr(at, end - at);
    at = end + 2;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto valueStart = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(line.substr(0, colon), valueStart == std::string::npos ? "" : line.substr(valueStart));
  }
  // Only a body announced by Content-Length is read.
  if (const std::string length = request.header("Content-Length"); !length.empty())
    if (!connection.readBody(static_cast<std::size_t>(std::atoll(length.c_str())), request.body)) return false;

  const auto firstSpace = request.line.find(' ');
  const auto secondSpace = request.line.find(' ', firstSpace + 1);
  const std::string method = request.line.substr(0, firstSpace);
  std::string target = request.line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  {
    const std::lock_guard lock(mutex_);
    // Logged before answering, so CONNECT requests and unanswered paths appear in requests() too.
    log_.push_back(request);
  }
  if (mode_ == Mode::Proxy && method == "CONNECT") {
    tunnel(connection, target);
    return false;
  }
  if (const auto scheme = target.find("://"); scheme != std::string::npos) {
    const auto path = target.find('/', scheme + 3);
    target = path == std::string::npos ? "/" : target.substr(path);
  }
  HttpAnswer answer;
  {
    const std::lock_guard lock(mutex_);
    const auto found = answers_.find(target);
    if (found != answers_.end()) {
      answer = found->second;
    } else {
      answer.status = 404;
      answer.body = "<html><body>not found</body></html>";
    }
  }
  // A positive generatedBytes overrides the body, which is then sent as repeated letters.
  const long long size = answer.generatedBytes > 0 ? answer.generatedBytes : static_cast<long long>(answer.body.size());
  std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status) + "\r\n";
  for (const auto& line : answer.headers) out += line + "\r\n";
  switch (answer.framing) {
    case HttpAnswer::Framing::Length:
      // announcedLength lets a test announce a length other than what is actually sent.
      out += "Content-Length: " + std::to_string(answer.announcedLength >= 0 ? answer.announcedLength : size) + "\r\n";
      break;
    case HttpAnswer::Framing::Chunked: out += "Transfer-Encoding: chunked\r\n"; break;
    case HttpAnswer::Framing::Close: out += "Connection: close\r\n"; break;
  }
  out += "\r\n";
  if (!connection.write(out)) return false;
  // HEAD gets headers only, and the connection stays open unless the answer is framed by close.
  if (method == "HEAD") return answer.framing != HttpAnswer::Framing::Close;

  // In chunked framing each part gets a hex size line, so a 10-byte part goes out as "a\r\n", the
  // bytes, then "\r\n".
  const auto sendPart = [&](std::string_view part) {
    if (answer.framing != HttpAnswer::Framing::Chunked) return connection.write(part);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    return connection.write(size) && connection.write(part) && connection.write("\r\n");
  };
  long long sent = 0;
  // With size 1000 and stallAfter 100, only 100 bytes go out before the stall.
  const long long limit = answer.stallAfter >= 0 ? std::min(answer.stallAfter, size) : size;
  std::string block;
  while (sent < limit) {
    // Dripping sends one byte per pause; otherwise blocks hold up to 64 KiB.
    const long long n = answer.dripMilliseconds > 0 ? 1 : std::min<long long>(65536, limit - sent);
    if (answer.dripMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.dripMilliseconds));
    if (answer.generatedBytes > 0) {
      // The letters a to z over and over, cut from one prepared run.
      static const std::string letters = [] {
        std::string run(65536 + 26, '\0');
        for (std::size_t i = 0; i < run.size(); ++i) run[i] = static_cast<char>('a' + i % 26);
        return run;
      }();
      block.assign(letters, static_cast<std::size_t>(sent % 26), static_cast<std::size_t>(n));
    } else {
      block = answer.body.substr(static_cast<std::size_t>(sent), static_cast<std::size_t>(n));
    }
    if (!sendPart(block)) return false;
    sent += n;
  }
  // A stalled answer holds the connection until it is released, then closes it without finishing
  // the body.
  if (answer.stallAfter >= 0) {
    waitForRelease();
    return false;
  }
  if (answer.framing == HttpAnswer::Framing::Chunked) return connection.write("0\r\n\r\n");
  if (answer.framing == HttpAnswer::Framing::Close) return false;
  // The connection is kept only when the announced length matched what was sent; otherwise closing
  // lets the client see the mismatch.
  return answer.announcedLength < 0 || answer.announcedLength == size;
}

void HttpTestServer::tunnel(Connection& connection, const std::string& target) {
  const int upstream = connectTo(target);
  if (upstream < 0) {
    // A target that does not parse or cannot be reached gets 502 with an empty body.
    connection.write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  if (!connection.write("HTTP/1.1 200 Connection established\r\n\r\n")) {
    ::close(upstream);
    return;
  }
  // Bytes the client sent after the CONNECT head are already in pending and are forwarded first.
  if (!connection.pending.empty()) ::send(upstream, connection.pending.data(), connection.pending.size(), MSG_NOSIGNAL);
  char buffer[65536];
  for (;;) {
    pollfd fds[2] = {{connection.fd, POLLIN, 0}, {upstream, POLLIN, 0}};
    if (::poll(fds, 2, -1) <= 0) break;
    // When both sides are ready the client side is served first; the other side stays ready for
    // the next poll. The loop ends when either side closes, fails or takes a short send.
    const int from = fds[0].revents ? connection.fd : upstream;
    const int to = from == connection.fd ? upstream : connection.fd;
    const long got = ::recv(from, buffer, sizeof buffer, 0);
    if (got <= 0 || ::send(to, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got) break;
  }
  ::close(upstream);
}

}  // namespace lptest
