#pragma once
// Downloads of missing LP files from the maker's web server: the settings a
// download takes, the worker (TDownloadLPThread) that fetches one file into a
// temporary file beside its target and installs it only when the body is an
// LP file, and the texts that tell how it ended. The download window and
// `lptool fetch` both drive it through DownloadObserver.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "net/simple_http.h"

namespace net {

// A name taken as a file name: not empty, not "." or "..", without "/", "\",
// ":" or control characters.
bool isBareFileName(std::string_view name);
// The name as one segment of a URL path.
std::string percentEncoded(std::string_view name);

// Copies of every setting a download needs, taken on the main thread.
struct DownloadSettings {
  std::string serverAddress;  // VOR\DirLPs, checked, ending with "/"
  std::string login;          // user ":" password, lower case
  std::string proxyLogin;     // user ":" password, or "" for none
  int accessType = 1;         // 0 direct, 1 the system's proxy, 2 the named one
  std::string proxyHost;      // host:port for access type 2
  unsigned stallSeconds = 30;
};
// From the options, the network login and the connection settings; `server`
// replaces VOR\DirLPs when given. False with the configuration error.
bool readDownloadSettings(DownloadSettings& settings, std::string& error, const std::string& server = {});

// Called on the thread that runs the download.
class DownloadObserver {
 public:
  virtual ~DownloadObserver() = default;
  virtual void OnStatus(const std::string& text) = 0;
  virtual void OnProgress(int percent) = 0;
};

enum class DownloadResult { Failed, Installed, AlreadyThere };

class TDownloadLPThread {
 public:
  TDownloadLPThread();
  // Cancels a running download and waits for it.
  ~TDownloadLPThread();
  TDownloadLPThread(const TDownloadLPThread&) = delete;
  TDownloadLPThread& operator=(const TDownloadLPThread&) = delete;

  TSimpleHTTP HTTP;
  std::string RemotePath;  // the full URL
  std::string Login;
  std::string ProxyAuth;
  std::int32_t HttpStatus = 0;
  std::string LPFileName;  // full path of the file on success
  DownloadObserver* observer = nullptr;
  std::int32_t Percent = 0;
  std::string StatusText;  // after the end: why it failed before any request, else ""
  std::int32_t AccessType = 1;
  std::string ProxyHost;

  // Fills the fields for one file from the settings.
  void prepare(const DownloadSettings& settings, const std::filesystem::path& target);
  // The download, on the calling thread.
  void Execute();
  // Execute on a thread of its own; `done` runs on that thread at the end.
  void Start(std::function<void()> done);
  // From any thread: the transfer ends within a second, or at its first step
  // when it has not begun.
  void Cancel();
  // Waits for a started thread to end.
  void Wait();

  // Our additions, free to change: how it ended and why.
  DownloadResult result() const { return result_; }
  const std::string& failureReason() const { return reason_; }

 private:
  std::atomic<bool> cancelled_{false};
  DownloadResult result_ = DownloadResult::Failed;
  std::string reason_;
  std::thread thread_;
};

// The status line the window shows at the end ("Download completo", "arquivo
// NAME inexistente", "Http Status: N", ...).
std::string downloadDoneText(const TDownloadLPThread& thread, const std::string& lpName);

}  // namespace net
