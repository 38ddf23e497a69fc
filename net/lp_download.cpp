/*
 * Downloads one LP file over HTTP. readDownloadSettings gathers the server, login and proxy
 * choices, and prepare copies them into the thread along with the target's URL. Execute streams
 * the body into a temporary file beside the target, checking it as it arrives. The file is named
 * only after a 200 answer and an accepted body, and never over an existing file. Start runs
 * Execute on its own thread; the destructor cancels and waits.
 */
#include "net/lp_download.h"

#include <algorithm>
#include <cctype>

#include "net/credentials.h"
#include "net/lp_body_check.h"
#include "net/program_options.h"
#include "net/zun_hosts_rec.h"
#include "platform/case_fold.h"
#include "platform/file.h"
#include "store/lp_records.h"

namespace net {
namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The body goes to a temporary file beside the target; nothing is named until
// the body has proven to be an LP file.
class TemporaryFileStream : public HttpStream {
 public:
  explicit TemporaryFileStream(const std::filesystem::path& target) : writer_(target) {}
  bool open() { return writer_.open(); }
  bool rewind() override {
    // Before any byte has arrived there is nothing to discard; a retried transfer restarts the
    // check and reopens the writer.
    if (check_.size() == 0) return true;
    check_.reset();
    return writer_.open();
  }
  bool write(const char* bytes, std::size_t n) override {
    // Stops the transfer as soon as the running total would pass the largest LP file; errorText
    // then reports this message instead of the writer's.
    if (check_.size() + static_cast<std::int64_t>(n) > store::kMaxFileSize) {
      error_ = "resposta maior que " + std::to_string(store::kMaxFileSize) + " bytes, o limite de um arquivo LP";
      return false;
    }
    check_.add(bytes, n);
    return writer_.write({bytes, n});
  }
  bool truncate() override { return true; }
  std::string errorText() const override { return error_.empty() ? writer_.errorText() : error_; }

  // Why the body is not an LP file; "" when it is.
  std::string refusal() const { return check_.refusal(); }
  platform::AtomicFileWriter& writer() { return writer_; }

 private:
  platform::AtomicFileWriter writer_;
  LpBodyCheck check_;
  std::string error_;
};

// The events overflow file of an earlier file of that name belongs to no file now.
void removeStaleOverflow(const std::filesystem::path& lpFile) {
  // The overflow file is the LP file's name with "x" appended, matched in any letter case.
  const std::string overflow = lpFile.filename().string() + "x";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(lpFile.parent_path(), ec))
    if (platform::equalsIgnoreCase(entry.path().filename().string(), overflow) && entry.is_regular_file(ec))
      std::filesystem::remove(entry.path(), ec);
}

std::pair<std::string, std::string> splitLogin(const std::string& login) {
  const auto colon = login.find(':');
  // Splits at the first colon, so "ana:x:y" gives user "ana" and password "x:y"; with no colon
  // there is no password.
  if (colon == std::string::npos) return {login, {}};
  return {login.substr(0, colon), login.substr(colon + 1)};
}

}  // namespace

bool isBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
  });
}

std::string percentEncoded(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Unreserved characters pass unchanged; every other byte becomes %XX in upper-case hex, so "a
    // b" gives "a%20b" and a byte 0xE9 gives "%E9".
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

bool readDownloadSettings(DownloadSettings& settings, std::string& error, const std::string& server) {
  settings.serverAddress =
      lpServerAddress(server.empty() ? TNqProgramOptions::instance().Value("VOR\\DirLPs") : server, error);
  if (settings.serverAddress.empty()) return false;
  // The whole login, password included, is lowercased.
  settings.login = lowered(NetworkLogin());
  const TZunHostsRec& hosts = hostSettingsAtStart();
  settings.proxyLogin = hosts.downloadProxyLogin();
  settings.accessType = hosts.WinInetAccessType;
  settings.proxyHost = hosts.WinInetHostPort;
  return true;
}

TDownloadLPThread::TDownloadLPThread() = default;

TDownloadLPThread::~TDownloadLPThread() {
  Cancel();
  Wait();
}

void TDownloadLPThread::prepare(const DownloadSettings& settings, const std::filesystem::path& target) {
  RemotePath = settings.serverAddress + percentEncoded(target.filename().string());
  Login = settings.login;
  ProxyAuth = settings.proxyLogin;
  AccessType = settings.accessType;
  ProxyHost = settings.proxyHost;
  LPFileName = target.string();
  HTTP.StallTimeout = settings.stallSeconds;
}

void TDownloadLPThread::Execute() {
  HTTP.SetConnectRetries(3);
  HTTP.SetEnableCache(false);
  HTTP.QuickProgress = false;
  HTTP.SetConnectTimeout(10000);
  HTTP.SilentExceptions = true;
  HTTP.SetBlockSize(8192);
  HTTP.SetEnableSSL(false);
  HTTP.UseSSL = false;
  // Access types 0 to 2 choose local, preconfigured or proxy name resolution. Only the proxy case
  // takes the proxy host, and any other value leaves the resolver unchanged.
  switch (AccessType) {
    case 0: HTTP.SetResolveNames(rnLocal); break;
    case 1: HTTP.SetResolveNames(rnPreConfig); break;
    case 2:
      HTTP.SetResolveNames(rnProxy);
      HTTP.ProxyName = ProxyHost;
      break;
    default: break;
  }
  if (!Login.empty()) std::tie(HTTP.UserName, HTTP.Password) = splitLogin(Login);
  if (!ProxyAuth.empty()) std::tie(HTTP.ProxyUserName, HTTP.ProxyPassword) = splitLogin(ProxyAuth);
  // A cancel that came before the transfer began ends it at its first step.
  HTTP.OnStateChange = [this](TWinInetControl& http, TWinInetState) {
    if (cancelled_) http.cancelTransfer();
  };
  HTTP.OnConnected = [this](TWinInetControl&) {
    if (observer) observer->OnStatus(StatusText = "Conectado");
  };
  HTTP.OnTransferProgress = [this](TSimpleHTTP&, const THTTPProgressInfo& progress) {
    if (!observer) return;
    // The 64-bit product keeps large bodies from overflowing: 30,000,000 bytes times 100 exceeds
    // int32. For example, 4,096 of 8,192 bytes gives 50, and without a known total the value is 0.
    Percent = progress.TotalBytes > 0
                  ? static_cast<std::int32_t>(std::int64_t{progress.BytesTransferred} * 100 / progress.TotalBytes)
                  : 0;
    observer->OnProgress(Percent);
  };

  HttpStatus = 0;
  result_ = DownloadResult::Failed;
  reason_.clear();
  TemporaryFileStream body(LPFileName);
  if (!body.open()) {
    // StatusText holds the open error; the early return keeps it, and downloadDoneText shows it
    // first.
    StatusText = body.errorText();
    return;
  }
  try {
    HTTP.Get(RemotePath, body);
    HttpStatus = static_cast<std::int32_t>(HTTP.responseStatus());
  } catch (const std::exception& e) {
    HttpStatus = -1;
    reason_ = e.what();
  }
  // Clears "Conectado", so StatusText stays set only after an open failure.
  StatusText.clear();
  if (HttpStatus == -1) return;
  if (HttpStatus != 200) return;
  if (const std::string refused = body.refusal(); !refused.empty()) {
    reason_ = refused;
    return;
  }
  // When the name already exists, the body is not put in its place and the outcome is AlreadyThere
  // rather than a failure.
  if (!body.writer().commitWithoutReplacing()) {
    if (body.writer().targetExists()) {
      result_ = DownloadResult::AlreadyThere;
      return;
    }
    reason_ = body.writer().errorText();
    return;
  }
  // A leftover overflow file of the same name is removed only after a new file is installed.
  removeStaleOverflow(LPFileName);
  result_ = DownloadResult::Installed;
}

void TDownloadLPThread::Start(std::function<void()> done) {
  thread_ = std::thread([this, done = std::move(done)] {
    Execute();
    if (done) done();
  });
}

void TDownloadLPThread::Cancel() {
  cancelled_ = true;
  HTTP.cancelTransfer();
}

void TDownloadLPThread::Wait() {
  // Joining from the download thread itself, for instance inside done, is skipped:
  // std::thread::join on its own thread throws.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

std::string downloadDoneText(const TDownloadLPThread& thread, const std::string& lpName) {
  switch (thread.result()) {
    case DownloadResult::Installed: return "Download completo";
    case DownloadResult::AlreadyThere: return "arquivo " + lpName + " j\u00e1 existe";
    case DownloadResult::Failed: break;
  }
  // Failure text comes in this order: the open error, then 404 as a missing file, then the status
  // with any reason, e.g. "Http Status: 200 (...)" for a refused body.
  if (!thread.StatusText.empty()) return thread.StatusText;
  if (thread.HttpStatus == 404) return "arquivo " + lpName + " inexistente";
  std::string text = "Http Status: " + std::to_string(thread.HttpStatus);
  if (!thread.failureReason().empty()) text += " (" + thread.failureReason() + ")";
  return text;
}

}  // namespace net
