/*
 * Runs `lptool fetch`. completeFetchRequest checks and completes the request before any download.
 * fetchLpFiles then skips files already in the folder and runs one download worker per missing
 * name, while StatusLines turns the worker's status and progress into lines on the error stream.
 */
#include "tools/lptool/fetch_command.h"

#include "net/lp_download.h"
#include "net/program_options.h"
#include "platform/paths.h"
#include "platform/usage_error.h"

namespace lptool {
namespace {

// Progress is redrawn in place with a carriage return and no newline; open_ records that such a
// line is pending, so the next status line ends it first.
class StatusLines : public net::DownloadObserver {
 public:
  StatusLines(std::string name, std::ostream& err, bool showPercent)
      : name_(std::move(name)), err_(err), showPercent_(showPercent) {}
  void OnStatus(const std::string& text) override { line(text); }
  void OnProgress(int percent) override {
    // last_ starts at -1, so 0% prints once; a repeated percentage is dropped.
    if (!showPercent_ || percent == last_) return;
    last_ = percent;
    err_ << "\r" << name_ << ": baixando " << percent << "%" << std::flush;
    open_ = true;
  }
  void line(const std::string& text) {
    if (open_) err_ << "\n";
    open_ = false;
    err_ << name_ << ": " << text << "\n";
  }

 private:
  std::string name_;
  std::ostream& err_;
  bool showPercent_;
  bool open_ = false;
  int last_ = -1;
};

}  // namespace

void completeFetchRequest(FetchRequest& request) {
  if (request.names.empty()) throw platform::UsageError("informe o nome de ao menos um arquivo LP");
  for (std::string& name : request.names) {
    if (!net::isBareFileName(name))
      throw platform::UsageError("nome de arquivo inv\u00e1lido: \"" + name + "\" (s\u00f3 o nome, sem pasta)");
    // E.g. "ABC" becomes "ABC.LP", while a name that already has a dot stays as given.
    if (name.find('.') == std::string::npos) name += ".LP";
  }
  if (!request.server.empty()) {
    std::string error;
    if (net::lpServerAddress(request.server, error).empty())
      throw platform::UsageError("--server precisa de um endere\u00e7o http:// ou https://: " + request.server);
  }
  // An explicit zero is refused; leaving the option out keeps the value from the settings.
  if (request.stallSeconds && *request.stallSeconds == 0)
    throw platform::UsageError("--timeout precisa de um n\u00famero de segundos maior que zero");
}

int fetchLpFiles(const FetchRequest& request, std::ostream& out, std::ostream& err, bool showPercent) {
  const std::filesystem::path folder = request.directory.value_or(net::TNqProgramOptions::instance().Value("DirLPs"));
  net::DownloadSettings settings;
  std::string error;
  // A settings failure is reported only for names that still need a download; when every file
  // already exists, the run succeeds regardless.
  const bool configured = net::readDownloadSettings(settings, error, request.server);
  if (request.stallSeconds) settings.stallSeconds = *request.stallSeconds;
  bool allThere = true;
  for (const std::string& name : request.names) {
    if (platform::findFileIgnoringCase(folder / name)) {
      out << name << "\texistente\n" << std::flush;
      continue;
    }
    StatusLines status(name, err, showPercent);
    if (!configured) {
      status.line(error);
      out << name << "\tfalhou\n" << std::flush;
      allThere = false;
      continue;
    }
    net::TDownloadLPThread thread;
    thread.prepare(settings, folder / name);
    thread.observer = &status;
    thread.Execute();
    status.line(net::downloadDoneText(thread, name));
    // Any result other than Installed or AlreadyThere prints "falhou", but only Failed makes the
    // exit status 1.
    const char* outcome = "falhou";
    if (thread.result() == net::DownloadResult::Installed) outcome = "baixado";
    if (thread.result() == net::DownloadResult::AlreadyThere) outcome = "existente";
    if (thread.result() == net::DownloadResult::Failed) allThere = false;
    out << name << "\t" << outcome << "\n" << std::flush;
  }
  return allThere ? 0 : 1;
}

}  // namespace lptool
