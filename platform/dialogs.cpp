/*
 * Holds the installed Dialogs in an atomic pointer and falls back to one ScriptedDialogs, made on
 * first use. Each ScriptedDialogs method first records a Call and then takes its answer from the
 * front of the matching queue through popOr. An empty queue answers as a cancel.
 */
#include "platform/dialogs.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<Dialogs*> g_installed{nullptr};

ScriptedDialogs& defaultDialogs() {
  static ScriptedDialogs unattended;
  return unattended;
}

template <typename T>
T popOr(std::deque<T>& queue, T fallback) {
  // An empty queue gives the fallback and leaves the queue as it is.
  if (queue.empty()) return fallback;
  T front = std::move(queue.front());
  queue.pop_front();
  return front;
}

}  // namespace

Dialogs& dialogs() {
  Dialogs* installed = g_installed.load();
  return installed ? *installed : defaultDialogs();
}

void setDialogs(Dialogs* d) { g_installed = d; }

void ScriptedDialogs::showMessage(MessageKind kind, const std::string& caption, const std::string& text) {
  calls.push_back({"message", kind, caption, text, {}});
}

Answer ScriptedDialogs::ask(MessageKind kind, const std::string& caption, const std::string& text,
                            const std::vector<Answer>&, Answer) {
  calls.push_back({"ask", kind, caption, text, {}});
  return popOr(answers, Answer::None);
}

void ScriptedDialogs::beep() { calls.push_back({"beep", MessageKind::Information, {}, {}, {}}); }

std::optional<std::string> ScriptedDialogs::openFileName(const FileDialogRequest& request) {
  calls.push_back({"open", MessageKind::Information, request.caption, {}, request});
  return popOr(fileNames, std::optional<std::string>());
}

std::vector<std::string> ScriptedDialogs::openFileNames(const FileDialogRequest& request) {
  calls.push_back({"openMany", MessageKind::Information, request.caption, {}, request});
  return popOr(fileNameLists, std::vector<std::string>());
}

std::optional<std::string> ScriptedDialogs::saveFileName(const FileDialogRequest& request) {
  calls.push_back({"save", MessageKind::Information, request.caption, {}, request});
  return popOr(fileNames, std::optional<std::string>());
}

std::optional<std::string> ScriptedDialogs::directoryName(const std::string& caption, const std::string& start) {
  FileDialogRequest request;
  request.caption = caption;
  request.directory = start;
  calls.push_back({"directory", MessageKind::Information, caption, {}, request});
  // open, save and directory calls all take from the same fileNames queue, so the queued names
  // must follow the order of those calls.
  return popOr(fileNames, std::optional<std::string>());
}

std::optional<std::string> ScriptedDialogs::askText(const std::string& caption, const std::string& prompt,
                                                    const std::string& initial) {
  // Text questions are recorded with kind Confirmation and keep their starting text in initial.
  calls.push_back({"text", MessageKind::Confirmation, caption, prompt, {}, initial});
  return popOr(texts, std::optional<std::string>());
}

std::vector<std::string> ScriptedDialogs::messages() const {
  std::vector<std::string> out;
  // Beeps and file dialogs add nothing here, only messages, questions and text prompts do.
  for (const Call& call : calls)
    if (call.what == "message" || call.what == "ask" || call.what == "text") out.push_back(call.text);
  return out;
}

}  // namespace platform
