/*
 * Implements a blocking HTTP client on libcurl behind a WinInet-style interface. TWinInetControl
 * owns the easy handle, the connection state and the mapping of error codes to exceptions;
 * TSimpleHTTP adds URL cracking, request setup and the body read. Get calls OpenRequest, which
 * marks a transfer and runs prepareRequest to crack the URL, set every option and callback, and
 * call SendRequest. ReadBody then runs curl_easy_perform, with retries, into an HttpStream. The
 * HttpCallbacks members carry libcurl's events back into the object. handleMutex_ guards the
 * handle and transferring_, so during a transfer another thread can only raise the cancel flag.
 */
#include "net/simple_http.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace net {
namespace {

CURL* asCurl(void* handle) { return static_cast<CURL*>(handle); }

void initialiseCurlOnce() {
  // A function-local static runs curl_global_init once per process; the language runs that
  // initialiser only once, even with concurrent first callers.
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A first snprintf measures the result, and a second writes into a string of that size. size()+1
// lets the terminator land on the slot std::string keeps past its end. The pattern takes exactly
// one %s.
std::string format(const char* pattern, const std::string& a) {
  const int n = std::snprintf(nullptr, 0, pattern, a.c_str());
  std::string out(static_cast<std::size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, pattern, a.c_str());
  return out;
}

// Example: ("reading URL", 7, "x", " u") gives "Error 7 (x) reading URL u".
std::string errorWithCode(const char* what, int code, const std::string& reason, const std::string& tail) {
  return "Error " + std::to_string(code) + " (" + reason + ") " + what + tail;
}

// A URL as it may be shown: any user information becomes "***".
std::string withoutLogin(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const auto authorityStart = scheme + 3;
  const auto authorityEnd = url.find_first_of("/?#", authorityStart);
  const auto at = url.rfind('@', authorityEnd == std::string::npos ? url.size() : authorityEnd);
  if (at == std::string::npos || at < authorityStart) return url;
  return url.substr(0, authorityStart) + "***" + url.substr(at);
}

// Windows bypass lists separate hosts by ";" or blanks; libcurl wants commas.
std::string noProxyList(const std::vector<std::string>& entries) {
  // Each entry is split on ';', ',', blanks and tabs. A sentinel ';' one past the end flushes the
  // last host, and "<local>" is dropped. Example: {"a.com; <local>", "b"} gives "a.com,b".
  std::string list;
  for (const std::string& entry : entries) {
    std::string host;
    for (std::size_t i = 0; i <= entry.size(); ++i) {
      const char c = i < entry.size() ? entry[i] : ';';
      if (c != ';' && c != ',' && c != ' ' && c != '\t') {
        host += c;
        continue;
      }
      if (!host.empty() && host != "<local>") list += (list.empty() ? "" : ",") + host;
      host.clear();
    }
  }
  return list;
}

std::string hostForUrl(const std::string& host) {
  // An IPv6 literal such as "::1" gets brackets for use in a URL. Names and already bracketed
  // literals stay as they are.
  if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
  return host;
}

}  // namespace

// libcurl's callbacks, with its own types, reaching into the component.
struct HttpCallbacks {
  static TSimpleHTTP& self(void* p) { return *static_cast<TSimpleHTTP*>(p); }

  // Returning less than size*count makes libcurl end the transfer with CURLE_WRITE_ERROR, which
  // performWithRetries reports with the stream's own error text.
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* p) {
    return self(p).received(data, size * count) ? size * count : 0;
  }

  // Header bytes count as activity and as bytes for the rate period, so the stall checks do not
  // fire while headers arrive.
  static std::size_t header(char* data, std::size_t size, std::size_t count, void* p) {
    TSimpleHTTP& http = self(p);
    const std::string_view line(data, size * count);
    http.lastActivity_ = nowMilliseconds();
    http.periodBytes_ += static_cast<std::int64_t>(line.size());
    // The first header line of an answer also stops any retry in performWithRetries, because a
    // request that got an answer is never sent again.
    if (!http.sawHeader_) {
      http.sawHeader_ = true;
      // The first line of an answer: the request went out.
      if (http.OnConnected) http.OnConnected(http);
      http.SetState(fsConnected);
    }
    // A blank line ends a header block. When redirects are followed, every response's block ends
    // this way, so the status and length kept are those of the last response. An unknown length of
    // -1 leaves TotalBytes at 0; a length above INT32_MAX is clamped to it.
    if (line == "\r\n" || line == "\n") {
      long status = 0;
      curl_easy_getinfo(asCurl(http.curlHandle()), CURLINFO_RESPONSE_CODE, &status);
      curl_off_t length = -1;
      curl_easy_getinfo(asCurl(http.curlHandle()), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      http.status_ = status;
      http.contentLength_ = length;
      http.progress_.TotalBytes =
          length > 0 ? static_cast<std::int32_t>(std::min<curl_off_t>(length, std::numeric_limits<std::int32_t>::max()))
                     : 0;
    }
    return size * count;
  }

  // Returning nonzero makes libcurl abort the transfer. This is where a cancel from another thread
  // takes effect.
  static int progress(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    TSimpleHTTP& http = self(p);
    if (http.cancel_) return 1;
    // Nothing is timed until libcurl reports a pretransfer time, that is, once the connection and
    // any TLS handshake are done. After that, the activity clock and the first rate period start
    // together.
    if (!http.ready_) {
      curl_off_t pretransfer = 0;
      curl_easy_getinfo(asCurl(http.curlHandle()), CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
      if (pretransfer <= 0) return 0;
      http.ready_ = true;
      http.lastActivity_ = http.periodStart_ = nowMilliseconds();
      http.periodBytes_ = 0;
      http.SetState(fsConnected);
    }
    // A StallTimeout of 0 turns off both the silence check and the rate check.
    if (http.StallTimeout == 0) return 0;
    const std::int64_t now = nowMilliseconds();
    const std::int64_t period = static_cast<std::int64_t>(http.StallTimeout) * 1000;
    // Example: with StallTimeout 30 the period is 30000 ms, and more than 30 s without a byte ends
    // the transfer with the "No data received" text.
    if (now - http.lastActivity_ > period) {
      http.timedOut_ = "No data received for " + std::to_string(http.StallTimeout) + " seconds";
      return 1;
    }
    // A server that drips a byte now and then is never silent for long: bound the
    // rate too. A server gone silent is left to the check above, which names it.
    if (now - http.periodStart_ >= period && now - http.lastActivity_ < 1000) {
      // With StallTimeout 30, each window of at least 30 s must bring kLowestBytesPerPeriod bytes
      // or more. The rate is judged only within a second of the last data, so a silent server gets
      // the silence message from above instead.
      if (http.periodBytes_ < TWinInetControl::kLowestBytesPerPeriod) {
        http.timedOut_ = "transfer\u00eancia lenta demais: menos de " +
                         std::to_string(TWinInetControl::kLowestBytesPerPeriod) + " bytes recebidos em " +
                         std::to_string(http.StallTimeout) + " segundos";
        return 1;
      }
      // The window passed, so a new one starts with its byte count at zero.
      http.periodStart_ = now;
      http.periodBytes_ = 0;
    }
    return 0;
  }

  // libcurl asks for a socket only after the name is resolved, so both states are reported here.
  // SOCK_CLOEXEC keeps the socket out of child processes.
  static curl_socket_t openSocket(void* p, curlsocktype, curl_sockaddr* address) {
    TSimpleHTTP& http = self(p);
    http.SetState(fsNameResolved);
    http.SetState(fsConnecting);
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  }

  // While the owner is being destroyed, no state change is reported; only the socket is closed.
  static int closeSocket(void* p, curl_socket_t socket) {
    TSimpleHTTP& http = self(p);
    if (!http.destroying_) http.SetState(fsDisconnecting);
    const int rc = ::close(socket);
    if (!http.destroying_) http.SetState(fsNoconnection);
    return rc;
  }
};

// ---- TWinInetControl ---------------------------------------------------------

TWinInetControl::TWinInetControl() : AgentString(program_invocation_short_name) { initialiseCurlOnce(); }

// destroying_ is set first so that the socket callbacks during cleanup report no state.
TWinInetControl::~TWinInetControl() {
  destroying_ = true;
  closeHandle();
}

unsigned TWinInetControl::ConnectRetries() const { return connectRetries_; }
void TWinInetControl::SetConnectRetries(unsigned retries) { connectRetries_ = retries; }

unsigned TWinInetControl::ConnectTimeout() const { return connectTimeout_; }
// A value of 0 selects 300000 ms.
void TWinInetControl::SetConnectTimeout(unsigned milliseconds) {
  connectTimeout_ = milliseconds == 0 ? 300000 : milliseconds;
}

void TWinInetControl::SetResolveNames(TResolveNames mode) { resolveNames_ = mode; }

// Disabling the cache sets kReloadFlag, which makes prepareRequest add the no-cache headers.
void TWinInetControl::SetEnableCache(bool enable) {
  if (enable)
    RequestFlags &= ~kReloadFlag;
  else
    RequestFlags |= kReloadFlag;
}

// Returns true only when the state is already fsConnected. Otherwise it makes the handle if there
// is none and returns false, so callers judge success by curlHandle(), as TSimpleHTTP::Connect
// does.
bool TWinInetControl::Connect() {
  if (state_ == fsConnected) return true;
  const std::lock_guard lock(handleMutex_);
  if (!curl_) curl_ = curl_easy_init();
  return false;
}

// The handle is swapped out under the lock and cleaned up outside it, so curl_easy_cleanup, which
// may call closeSocket, runs without handleMutex_ held.
void TWinInetControl::closeHandle() {
  void* handle = nullptr;
  {
    const std::lock_guard lock(handleMutex_);
    std::swap(handle, curl_);
  }
  if (handle) curl_easy_cleanup(asCurl(handle));
}

// Outside a transfer this does nothing. performWithRetries reads the flag after curl_easy_perform
// returns.
void TWinInetControl::cancelTransfer() {
  const std::lock_guard lock(handleMutex_);
  if (transferring_) cancel_ = true;  // the progress callback sees it within a second
}

// During a transfer only the cancel flag is set, and the handle is freed only when no transfer
// runs.
bool TWinInetControl::Disconnect() {
  {
    const std::lock_guard lock(handleMutex_);
    if (transferring_) {
      cancel_ = true;
      return true;
    }
  }
  closeHandle();
  if (!destroying_) SetState(fsNoconnection);
  return true;
}

// The state always drops to fsNoconnection first. Then, unless SilentExceptions is set, the code
// picks the message thrown.
void TWinInetControl::HandleError(int code) {
  SetState(fsNoconnection);
  if (SilentExceptions) return;
  switch (code) {
    case wininet::kTimeout: throw EWinInetError(format("Connection to %s timed out", HostName));
    case wininet::kInternalError: throw EWinInetError("Internal WININET error");
    case wininet::kNameNotResolved: throw EWinInetError(format("Unable to resolve host name '%s'", HostName));
    case 12013: throw EWinInetError("Bad user name: '" + UserName + "' connecting to " + HostName);
    case 12015:
    case wininet::kCannotConnect: throw EWinInetError(format("Unable to connect to %s", HostName));
    default: throw EWinInetError(format("General Connection Error to %s", HostName));
  }
}

// Returns false and notifies no one when the state does not change, so listeners hear only real
// changes.
bool TWinInetControl::SetState(TWinInetState newState) {
  if (newState == state_) return false;
  state_ = newState;
  if (OnStateChange) OnStateChange(*this, newState);
  if (QuickProgress && QuickStatus) QuickStatus(StateText(newState));
  return true;
}

std::string TWinInetControl::StateText(TWinInetState state) const {
  switch (state) {
    case fsDisconnecting: return format("Disconnecting from %s", HostName);
    case fsNoconnection: return "No connection";
    case fsConnecting: return format("Connecting to %s", HostName);
    case fsConnected: return format("Connected to %s", HostName);
    case fsResolvingName: return format("Resolving name %s", HostName);
    case fsNameResolved: return format("Resolved name %s", HostName);
  }
  return {};
}

std::string TWinInetControl::LastResponseText() const {
  return lastResponse_.empty() ? "No error description available" : lastResponse_;
}

// ---- TSimpleHTTP ---------------------------------------------------------------

TSimpleHTTP::TSimpleHTTP() : headerInfo_(*this) { Port = 80; }

// Calls TSimpleHTTP's own Disconnect, which also frees the header list when no transfer is
// running.
TSimpleHTTP::~TSimpleHTTP() {
  destroying_ = true;
  TSimpleHTTP::Disconnect();
}

void TSimpleHTTP::SetBlockSize(int bytes) { blockSize_ = bytes; }

void TSimpleHTTP::SetEnableSSL(bool enable) {
  if (enable)
    RequestFlags |= kSecureFlag;
  else
    RequestFlags &= ~kSecureFlag;
}

// Success is judged by whether a handle exists. If none could be made, HandleError throws unless
// SilentExceptions is set.
bool TSimpleHTTP::Connect() {
  const bool result = TWinInetControl::Connect();
  if (curlHandle()) return true;
  lastError_ = wininet::kInternalError;
  lastResponse_ = "libcurl could not start";
  HandleError(lastError_);
  return result;
}

// The header list is freed only when no transfer is using it; during a transfer this call only
// flags a cancel.
bool TSimpleHTTP::Disconnect() {
  {
    const std::lock_guard lock(handleMutex_);
    if (!transferring_) {
      curl_slist_free_all(static_cast<curl_slist*>(headerList_));
      headerList_ = nullptr;
      requestOpen_ = false;
    }
  }
  return TWinInetControl::Disconnect();
}

bool TSimpleHTTP::CrackURL(std::string& url) {
  if (url.find("://") == std::string::npos) return false;
  CURLU* parts = curl_url();
  const auto part = [parts](CURLUPart which, unsigned flags) {
    char* text = nullptr;
    std::string value;
    if (curl_url_get(parts, which, &text, flags) == CURLUE_OK && text) value = text;
    curl_free(text);
    return value;
  };
  // Any scheme is accepted here, but only "http" and "https" change the SSL flag. Any other scheme
  // keeps the flag it had.
  const CURLUcode rc = curl_url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) {
    curl_url_cleanup(parts);
    lastError_ = static_cast<int>(rc);
    lastResponse_ = curl_url_strerror(rc);
    if (!SilentExceptions)
      throw ESimpleHTTPError(errorWithCode("cracking URL", lastError_, LastResponseText(), " " + withoutLogin(url)));
    return false;
  }
  const std::string scheme = part(CURLUPART_SCHEME, 0);
  const std::string port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  const std::string host = part(CURLUPART_HOST, 0);
  const std::string user = part(CURLUPART_USER, CURLU_URLDECODE);
  const std::string password = part(CURLUPART_PASSWORD, CURLU_URLDECODE);
  const std::string path = part(CURLUPART_PATH, 0);
  const std::string query = part(CURLUPART_QUERY, 0);
  curl_url_cleanup(parts);
  Port = port.empty() ? 0 : std::atoi(port.c_str());
  if (scheme == "http") SetEnableSSL(false);
  if (scheme == "https") SetEnableSSL(true);
  if (!host.empty()) HostName = host.front() == '[' ? host.substr(1, host.size() - 2) : host;
  if (!user.empty()) UserName = user;
  if (!password.empty()) Password = password;
  if (!path.empty()) url = path + (query.empty() ? "" : "?" + query);
  return true;
}

void TSimpleHTTP::OpenRequest(std::string url, const std::string& verb) {
  {
    // From here to the end of ReadBody, Disconnect from another thread only flags.
    const std::lock_guard lock(handleMutex_);
    curl_slist_free_all(static_cast<curl_slist*>(headerList_));
    headerList_ = nullptr;
    requestOpen_ = false;
    transferring_ = true;
  }
  // If setup throws, the transfer mark is cleared before the exception leaves, so a later
  // Disconnect can free the handle.
  try {
    prepareRequest(std::move(url), verb);
  } catch (...) {
    endTransfer();
    throw;
  }
}

void TSimpleHTTP::endTransfer() {
  const std::lock_guard lock(handleMutex_);
  transferring_ = false;
  cancel_ = false;
}

void TSimpleHTTP::prepareRequest(std::string url, const std::string& verb) {
  // Its result is ignored: a URL without a scheme is taken as a path on the host and port from
  // earlier calls.
  CrackURL(url);
  Connect();
  CURL* curl = asCurl(curlHandle());
  if (!curl) return;
  requestPath_ = url.empty() || url.front() != '/' ? "/" + url : url;
  requestUrl_ = std::string(EnableSSL() ? "https" : "http") + "://" + hostForUrl(HostName) + ":" +
                std::to_string(Port) + requestPath_;
  status_ = 0;
  contentLength_ = -1;
  requestOpen_ = true;

  // curl_easy_reset drops every option of the previous request, the callbacks included, so
  // everything below is set again.
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, requestUrl_.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Never from https down to http; at most five hops.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, EnableSSL() ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, AgentString.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout()));
  // The block size is clamped to the range 1 KiB to 512 KiB; for example, 100 becomes 1024.
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(std::clamp(blockSize_, 1024, 512 * 1024)));
  if (!Referrer.empty()) curl_easy_setopt(curl, CURLOPT_REFERER, Referrer.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Certificate files named in the environment replace libcurl's default CA locations; peer and
  // host checks stay on either way.
  if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) curl_easy_setopt(curl, CURLOPT_CAINFO, file);
  if (const char* dir = std::getenv("SSL_CERT_DIR"); dir && *dir) curl_easy_setopt(curl, CURLOPT_CAPATH, dir);

  // Logins go only to libcurl's own options: never into the URL or a header we write.
  if (!UserName.empty() || !Password.empty()) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, UserName.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, Password.c_str());
  }
  switch (ResolveNames()) {
    case rnLocal: curl_easy_setopt(curl, CURLOPT_PROXY, ""); break;  // the environment is ignored too
    case rnPreConfig: break;                                         // libcurl reads the proxy variables
    case rnProxy:
      curl_easy_setopt(curl, CURLOPT_PROXY, ProxyName.c_str());
      curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
      curl_easy_setopt(curl, CURLOPT_PROXYPORT, 80L);  // when ProxyName names no port
      if (const std::string bypass = noProxyList(ProxyBypassList); !bypass.empty())
        curl_easy_setopt(curl, CURLOPT_NOPROXY, bypass.c_str());
      break;
  }
  // A proxy login is passed only when a proxy may be used.
  if (ResolveNames() != rnLocal && (!ProxyUserName.empty() || !ProxyPassword.empty())) {
    curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, ProxyUserName.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, ProxyPassword.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpCallbacks::write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpCallbacks::header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpCallbacks::progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &HttpCallbacks::openSocket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &HttpCallbacks::closeSocket);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
  // No error buffer is left attached. performWithRetries attaches its own stack buffer only for
  // the length of its call.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

  // libcurl keeps a pointer to this list without copying it, so headerList_ holds it until the
  // next OpenRequest or an idle Disconnect frees it.
  curl_slist* headers = nullptr;
  if ((RequestFlags & kReloadFlag) != 0) {
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
  }
  for (const std::string& line : OptionalHeaders)
    if (!line.empty()) headers = curl_slist_append(headers, line.c_str());
  headerList_ = headers;
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  SendRequest(verb);
}

// No data is sent here; only the verb and body are set for the perform in ReadBody. body_ is a
// member because libcurl uses the POSTFIELDS pointer without copying it. PostData {"a","b"}
// becomes "a\r\nb". An empty verb, "GET" or "POST" keeps libcurl's own method.
bool TSimpleHTTP::SendRequest(const std::string& verb) {
  CURL* curl = asCurl(curlHandle());
  if (!curl) return false;
  verb_ = verb;
  sendBody_ = verb == "POST" || verb == "PUT";
  body_.clear();
  if (sendBody_) {
    for (const std::string& line : PostData) body_ += line + "\r\n";
    if (!body_.empty()) body_.resize(body_.size() - 2);
  }
  if (sendBody_) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body_.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
  }
  if (!verb.empty() && verb != "GET" && verb != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
  return true;
}

// A failed stream write keeps the stream's error text and aborts the transfer. BytesTransferred
// stops at INT32_MAX instead of wrapping.
bool TSimpleHTTP::received(const char* data, std::size_t n) {
  lastActivity_ = nowMilliseconds();
  periodBytes_ += static_cast<std::int64_t>(n);
  if (!stream_->write(data, n)) {
    streamError_ = stream_->errorText();
    return false;
  }
  const std::int64_t total = std::int64_t{progress_.BytesTransferred} + static_cast<std::int64_t>(n);
  progress_.BytesTransferred = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
  if (OnTransferProgress) OnTransferProgress(*this, progress_);
  if (QuickProgress) UpdateQuickProgress();
  return true;
}

// Each attempt clears the flags the callbacks set. The number of attempts is ConnectRetries()+1 at
// most, so with 2 retries there are up to three performs. A failure is named by the first cause
// that applies: cancel, then one of the stall checks, then the stream's error, then libcurl's
// code.
int TSimpleHTTP::performWithRetries() {
  CURL* curl = asCurl(curlHandle());
  char errorBuffer[CURL_ERROR_SIZE];
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  CURLcode rc = CURLE_OK;
  for (unsigned attempt = 0;; ++attempt) {
    errorBuffer[0] = '\0';
    sawHeader_ = ready_ = false;
    timedOut_.clear();
    streamError_.clear();
    lastActivity_ = nowMilliseconds();
    SetState(fsResolvingName);
    rc = curl_easy_perform(curl);
    // The loop stops on success, on any answer, on a cancel, and on a stall-check abort; none of
    // these is retried.
    if (rc == CURLE_OK || sawHeader_ || cancel_ || !timedOut_.empty()) break;
    // Only a connection that never came up is tried again.
    const bool notConnected = rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST ||
                              rc == CURLE_COULDNT_RESOLVE_PROXY || (rc == CURLE_OPERATION_TIMEDOUT && !ready_);
    if (!notConnected || attempt >= ConnectRetries()) break;
  }
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  if (rc == CURLE_OK) {
    lastError_ = 0;
    lastResponse_.clear();
    return 0;
  }
  if (cancel_) {
    lastError_ = wininet::kCancelled;
    lastResponse_ = "Transfer cancelled";
  } else if (!timedOut_.empty()) {
    lastError_ = wininet::kTimeout;
    lastResponse_ = timedOut_;
  } else if (rc == CURLE_WRITE_ERROR && !streamError_.empty()) {
    lastError_ = wininet::kConnectionAborted;
    lastResponse_ = streamError_;
  } else {
    switch (rc) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY: lastError_ = wininet::kNameNotResolved; break;
      case CURLE_OPERATION_TIMEDOUT: lastError_ = wininet::kTimeout; break;
      case CURLE_COULDNT_CONNECT: lastError_ = wininet::kCannotConnect; break;
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_SSL_CACERT_BADFILE:
      case CURLE_SSL_CERTPROBLEM: lastError_ = wininet::kSecurityError; break;
      default: lastError_ = wininet::kConnectionAborted; break;
    }
    lastResponse_ = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
  }
  return lastError_;
}

void TSimpleHTTP::raiseReadError(int code) {
  throw EWinInetError(errorWithCode("reading URL", code, LastResponseText(), " " + requestUrlForDisplay()));
}

// The guard clears the transfer mark on every way out, including a throw. Every failure here
// throws, whatever SilentExceptions is set to. The stream is rewound before the perform, and
// truncate runs even after a failed transfer, but its result is checked only when the transfer
// succeeded.
bool TSimpleHTTP::ReadBody(HttpStream& stream) {
  struct EndOfTransfer {
    TSimpleHTTP& http;
    ~EndOfTransfer() { http.endTransfer(); }
  } atEnd{*this};
  progress_ = {};
  if (!requestOpen_ || !curlHandle()) {
    lastError_ = wininet::kInternalError;
    lastResponse_ = "no request open";
    raiseReadError(lastError_);
  }
  if (!stream.rewind()) {
    lastError_ = wininet::kInternalError;
    lastResponse_ = stream.errorText();
    raiseReadError(lastError_);
  }
  stream_ = &stream;
  const int code = performWithRetries();
  stream_ = nullptr;
  const bool cut = stream.truncate();
  if (code != 0) {
    // Nothing came back: the connection itself failed.
    if (!sawHeader_ && !cancel_ && timedOut_.empty()) HandleError(code);
    raiseReadError(code);
  }
  if (!cut) {
    lastError_ = wininet::kInternalError;
    lastResponse_ = stream.errorText();
    raiseReadError(lastError_);
  }
  if (OnTransferProgress) OnTransferProgress(*this, progress_);
  if (QuickProgress) UpdateQuickProgress();
  return true;
}

// An empty verb makes a GET. The guard sets fsNoconnection at the end, even if the read throws.
bool TSimpleHTTP::Get(std::string url, HttpStream& stream) {
  struct NoConnectionAtEnd {
    TSimpleHTTP& http;
    ~NoConnectionAtEnd() { http.SetState(fsNoconnection); }
  } atEnd{*this};
  OpenRequest(std::move(url), "");
  return ReadBody(stream);
}

std::string TSimpleHTTP::requestUrlForDisplay() const { return withoutLogin(requestUrl_); }

// Example: 150 of 400 bytes gives 37.5 + 0.5, which rounds down to 38. An unknown total always
// reports 0.
void TSimpleHTTP::UpdateQuickProgress() {
  if (!QuickProgressMinor) return;
  const int position =
      progress_.TotalBytes > 0
          ? static_cast<int>(static_cast<double>(progress_.BytesTransferred) / progress_.TotalBytes * 100.0 + 0.5)
          : 0;
  QuickProgressMinor(position);
}

// ---- THTTPHeaderInfo -------------------------------------------------------------

namespace {

// With SilentExceptions set, a failed query gives 0 instead of throwing.
std::int32_t failedQuery(TSimpleHTTP& owner) {
  if (!owner.SilentExceptions)
    throw ESimpleHTTPError("Error " + std::to_string(wininet::kInternalError) + " (" + owner.LastResponseText() +
                           ") querying HTTP response header");
  return 0;
}

}  // namespace

std::int32_t THTTPHeaderInfo::ContentLength() const {
  if (!owner_.requestOpen()) return 0;
  // Returns 0 while no request is open. An unknown length (-1) counts as a failed query; a known
  // length is clamped to INT32_MAX.
  if (owner_.contentLength_ < 0) return failedQuery(owner_);
  return static_cast<std::int32_t>(std::min<std::int64_t>(owner_.contentLength_, INT32_MAX));
}

std::int32_t THTTPHeaderInfo::StatusCode() const {
  if (!owner_.requestOpen()) return 0;
  // The status stays 0 until a header block has ended, so asking earlier is a failed query.
  if (owner_.status_ == 0) return failedQuery(owner_);
  return static_cast<std::int32_t>(owner_.status_);
}

}  // namespace net
