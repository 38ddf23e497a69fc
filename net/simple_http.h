#pragma once
// HTTP transfers on libcurl, with the properties, states and messages of the
// internet component the terminal library was written against. One component
// belongs to the thread that calls Get; Disconnect may come from another
// thread and ends a running transfer within a second.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/http_stream.h"

namespace net {

class EWinInetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ESimpleHTTPError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TResolveNames { rnLocal, rnPreConfig, rnProxy };

enum TWinInetState { fsDisconnecting, fsNoconnection, fsConnecting, fsConnected, fsResolvingName, fsNameResolved };

struct THTTPProgressInfo {
  std::int32_t BytesTransferred = 0;
  std::int32_t TotalBytes = 0;  // 0 when the answer gives no length
};

inline constexpr std::uint32_t kReloadFlag = 0x80000000u;
inline constexpr std::uint32_t kSecureFlag = 0x00800000u;

// The error codes the messages are chosen by.
namespace wininet {
inline constexpr int kTimeout = 12002;
inline constexpr int kInternalError = 12004;
inline constexpr int kNameNotResolved = 12007;
inline constexpr int kCancelled = 12017;
inline constexpr int kCannotConnect = 12029;
inline constexpr int kConnectionAborted = 12030;
inline constexpr int kSecurityError = 12175;
}  // namespace wininet

class TWinInetControl {
 public:
  using TNotifyEvent = std::function<void(TWinInetControl& sender)>;
  using TStateChangeEvent = std::function<void(TWinInetControl& sender, TWinInetState newState)>;

  TWinInetControl();
  virtual ~TWinInetControl();
  TWinInetControl(const TWinInetControl&) = delete;
  TWinInetControl& operator=(const TWinInetControl&) = delete;

  unsigned ConnectRetries() const;
  void SetConnectRetries(unsigned retries);
  bool EnableCache() const { return (RequestFlags & kReloadFlag) == 0; }
  void SetEnableCache(bool enable);
  std::string HostName;
  std::string UserName;
  std::string Password;
  int Port = 0;
  std::string ProxyName;  // host or host:port; port 80 when it names none
  std::vector<std::string> ProxyBypassList;
  bool QuickProgress = false;
  // In place of the progress bar and status bar the component may update itself.
  std::function<void(int position)> QuickProgressMinor;
  std::function<void(const std::string& text)> QuickStatus;
  unsigned ConnectTimeout() const;
  void SetConnectTimeout(unsigned milliseconds);
  TResolveNames ResolveNames() const { return resolveNames_; }
  void SetResolveNames(TResolveNames mode);
  bool SilentExceptions = true;
  std::uint32_t RequestFlags = kReloadFlag;
  TNotifyEvent OnConnected;
  TStateChangeEvent OnStateChange;

  virtual bool Connect();
  virtual bool Disconnect();
  virtual void HandleError(int code);
  bool SetState(TWinInetState newState);
  std::string StateText(TWinInetState state) const;
  std::string LastResponseText() const;
  TWinInetState State() const { return state_; }

  // Our additions, free to change.
  std::string AgentString;
  // Login for the proxy, handed only to a proxy in use.
  std::string ProxyUserName;
  std::string ProxyPassword;
  // Seconds without a byte after which a transfer fails; 0 waits for ever.
  // Fewer than kLowestBytesPerPeriod bytes in a whole such period fail it too.
  unsigned StallTimeout = 30;
  static constexpr std::int64_t kLowestBytesPerPeriod = 1024;
  // From any thread: a running transfer ends within a second; nothing else
  // changes, so no handler of this component runs on the calling thread.
  void cancelTransfer();

 protected:
  virtual void UpdateQuickProgress() {}
  void* curlHandle() const { return curl_; }
  void closeHandle();
  // What the last failed call said, shown by LastResponseText.
  std::string lastResponse_;
  int lastError_ = 0;
  std::atomic<bool> cancel_{false};
  bool destroying_ = false;
  std::mutex handleMutex_;  // guards curl_ and transferring_ against Disconnect from another thread
  bool transferring_ = false;

 private:
  void* curl_ = nullptr;
  unsigned connectRetries_ = 3;
  unsigned connectTimeout_ = 300000;
  TResolveNames resolveNames_ = rnLocal;
  TWinInetState state_ = fsNoconnection;
};

class TSimpleHTTP;

class THTTPHeaderInfo {
 public:
  explicit THTTPHeaderInfo(TSimpleHTTP& owner) : owner_(owner) {}
  std::int32_t ContentLength() const;
  std::int32_t StatusCode() const;

 private:
  TSimpleHTTP& owner_;
};

class TSimpleHTTP : public TWinInetControl {
 public:
  using THTTPTransferProgressEvent = std::function<void(TSimpleHTTP& sender, const THTTPProgressInfo& progress)>;

  TSimpleHTTP();
  ~TSimpleHTTP() override;

  int BlockSize() const { return blockSize_; }
  void SetBlockSize(int bytes);
  bool EnableSSL() const { return (RequestFlags & kSecureFlag) != 0; }
  void SetEnableSSL(bool enable);
  std::vector<std::string> OptionalHeaders;
  THTTPTransferProgressEvent OnTransferProgress;
  std::vector<std::string> PostData;
  std::string Referrer;
  bool UseSSL = false;

  bool Connect() override;
  bool Disconnect() override;
  // Fetches `url` (a full URL or a path on HostName) into the stream; raises
  // EWinInetError when the body could not be read whole.
  bool Get(std::string url, HttpStream& stream);
  void OpenRequest(std::string url, const std::string& verb);
  bool SendRequest(const std::string& verb);
  bool ReadBody(HttpStream& stream);
  bool CrackURL(std::string& url);
  THTTPHeaderInfo& HeaderInfo() { return headerInfo_; }
  const THTTPProgressInfo& ProgressInfo() const { return progress_; }

  // Our additions, free to change.
  // The URL of the request with any login in it shown as "***".
  std::string requestUrlForDisplay() const;
  // The redirect chain's last answer.
  long responseStatus() const { return status_; }
  std::int64_t responseContentLength() const { return contentLength_; }

 protected:
  void UpdateQuickProgress() override;

 private:
  friend class THTTPHeaderInfo;
  friend struct HttpCallbacks;
  bool received(const char* data, std::size_t n);
  void prepareRequest(std::string url, const std::string& verb);
  void endTransfer();
  int performWithRetries();
  [[noreturn]] void raiseReadError(int code);
  bool requestOpen() const { return requestOpen_; }

  int blockSize_ = 8192;
  THTTPHeaderInfo headerInfo_;
  THTTPProgressInfo progress_;
  std::string requestUrl_;
  std::string requestPath_;
  std::string body_;
  bool sendBody_ = false;
  std::string verb_;
  void* headerList_ = nullptr;
  HttpStream* stream_ = nullptr;
  bool requestOpen_ = false;
  bool sawHeader_ = false;
  std::string timedOut_;  // why the progress callback ended the transfer; "" while it runs on
  bool ready_ = false;    // connected and the request under way
  long status_ = 0;
  std::int64_t contentLength_ = -1;
  std::int64_t lastActivity_ = 0;  // steady clock, milliseconds
  std::int64_t periodStart_ = 0;   // the rate's current period: its start and the bytes it got
  std::int64_t periodBytes_ = 0;
  std::string streamError_;
};

}  // namespace net
