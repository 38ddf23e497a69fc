#pragma once
// Qt lets no exception cross its event loop. A window connects every handler that
// may raise through reportingErrors, which shows the exception's text in the
// program's error box; the window stays usable.
//   connect(BSalvaArquivo, &QPushButton::clicked, this,
//           platform::reportingErrors(kCaption, this, &TFormLPs2XLS::BSalvaArquivoClick));
// The callable takes whatever the signal sends and passes on as much as the handler accepts.
#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/dialogs.h"

namespace platform {

template <class F>
class ErrorReportingSlot {
 public:
  ErrorReportingSlot(std::string caption, F handler) : caption_(std::move(caption)), handler_(std::move(handler)) {}

  template <class... Args>
  requires std::invocable<F&, Args...>
  void operator()(Args&&... args) {
    try {
      std::invoke(handler_, std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      dialogs().showMessage(MessageKind::Error, caption_, e.what());
    }
  }

 private:
  std::string caption_;
  F handler_;
};

template <class F>
ErrorReportingSlot<F> reportingErrors(std::string caption, F handler) {
  return {std::move(caption), std::move(handler)};
}

// A member function of `object` as the handler.
template <class T, class Member>
auto reportingErrors(std::string caption, T* object, Member member) {
  return reportingErrors(std::move(caption), std::bind_front(member, object));
}

}  // namespace platform
