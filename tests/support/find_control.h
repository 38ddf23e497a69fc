#pragma once
// Window tests find controls by objectName, as a user finds them by caption.
#include <gtest/gtest.h>
#include <QObject>
#include <QString>

namespace lptest {

// The child of `window` named `name`; a test failure and nullptr when there is none of type T.
template <class T>
T* control(const QObject& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  if (!found) ADD_FAILURE() << "no control " << name;
  return found;
}

}  // namespace lptest
