#pragma once
// Message boxes, questions, beeps and file dialogs. Windows and core code call
// platform::dialogs(); programs install the Qt implementation at start, tests a
// ScriptedDialogs that records every call and answers from a script.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class Answer { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, YesToAll, NoToAll };

struct FileDialogRequest {
  std::string caption;
  std::string directory;
  std::string fileName;
  std::string filter;            // "Arquivo de texto|*.txt|Todos|*.*", pairs split by "|"
  std::string defaultExtension;  // without the point, appended when the user typed none
  // Save dialogs: ask before a name that exists is returned (the question sees
  // the name with its default extension). Off where the caller refuses existing names.
  bool confirmOverwrite = true;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void showMessage(MessageKind kind, const std::string& caption, const std::string& text) = 0;
  virtual Answer ask(MessageKind kind, const std::string& caption, const std::string& text,
                     const std::vector<Answer>& buttons, Answer defaultButton) = 0;
  virtual void beep() = 0;
  virtual std::optional<std::string> openFileName(const FileDialogRequest& request) = 0;
  // Several existing files at once; empty when the user cancels.
  virtual std::vector<std::string> openFileNames(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> directoryName(const std::string& caption, const std::string& start) = 0;
  // A line of text, starting from `initial`; nullopt when the user cancels.
  virtual std::optional<std::string> askText(const std::string& caption, const std::string& prompt,
                                             const std::string& initial) = 0;
};

// The installed implementation; a ScriptedDialogs that answers nothing until one is set.
Dialogs& dialogs();
// Installs `d` (not owned); nullptr restores the default.
void setDialogs(Dialogs* d);

// Records every call; answers come from the queues, in order. An empty queue gives
// Answer::None / nullopt / no names (a cancel), and the call is still recorded.
class ScriptedDialogs : public Dialogs {
 public:
  struct Call {
    std::string what;  // "message", "ask", "beep", "open", "openMany", "save", "directory", "text"
    MessageKind kind = MessageKind::Information;
    std::string caption;
    std::string text;  // a message, or the prompt of a question
    FileDialogRequest request;
    std::string initial;  // the text question's starting text
  };
  std::vector<Call> calls;
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> fileNames;    // for open, save and directory
  std::deque<std::vector<std::string>> fileNameLists;  // for openMany; an empty list cancels
  std::deque<std::optional<std::string>> texts;        // for askText

  void showMessage(MessageKind kind, const std::string& caption, const std::string& text) override;
  Answer ask(MessageKind kind, const std::string& caption, const std::string& text, const std::vector<Answer>& buttons,
             Answer defaultButton) override;
  void beep() override;
  std::optional<std::string> openFileName(const FileDialogRequest& request) override;
  std::vector<std::string> openFileNames(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
  std::optional<std::string> directoryName(const std::string& caption, const std::string& start) override;
  std::optional<std::string> askText(const std::string& caption, const std::string& prompt,
                                     const std::string& initial) override;

  // The texts of all recorded messages and questions, in order.
  std::vector<std::string> messages() const;
};

}  // namespace platform
