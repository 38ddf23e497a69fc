#pragma once
// Objects written after their class name and read back by it: the assets, and
// any other object of the terminal that a stream holds (series derived from
// others, portfolios, the editors' copies). Each class registers the
// constructor that reads its stream form.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace store {
class Stream;
}

namespace terminal {

// The class-name field before each object: 31 characters and their end.
void writeClassName(store::Stream& stream, std::string_view name, std::string_view what);
std::string readClassName(store::Stream& stream, std::string_view what);

template <typename Object, typename... Context>
class StreamClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Object>(store::Stream&, Context&...)>;

  // `what` names the kind of object in errors ("ativo").
  explicit StreamClassRegistry(std::string what) : what_(std::move(what)) {}

  // A later registration of the same name replaces the earlier.
  void add(std::string name, Factory fromStream) { factories_[std::move(name)] = std::move(fromStream); }
  bool knows(std::string_view name) const { return factories_.find(name) != factories_.end(); }

  // The class name, then the object's own stream form. An unregistered name
  // raises EStoreError and writes nothing; `whose` names the object in errors.
  void write(store::Stream& stream, std::string_view name, const Object& object, std::string_view whose = {}) const {
    factoryOf(name);
    std::string what = "classe do " + what_;
    if (!whose.empty()) what.append(" ").append(whose);
    writeClassName(stream, name, what);
    object.Store(stream);
  }
  // Raises EStoreError for an unregistered name, and whatever the class's
  // stream constructor raises.
  std::unique_ptr<Object> read(store::Stream& stream, Context&... context) const {
    return factoryOf(readClassName(stream, "classe do " + what_))(stream, context...);
  }

 private:
  const Factory& factoryOf(std::string_view name) const;

  std::string what_;
  std::map<std::string, Factory, std::less<>> factories_;
};

// Raises the registry's error for a class nobody registered.
[[noreturn]] void unknownStreamClass(std::string_view what, std::string_view name);

template <typename Object, typename... Context>
auto StreamClassRegistry<Object, Context...>::factoryOf(std::string_view name) const -> const Factory& {
  const auto f = factories_.find(name);
  if (f == factories_.end()) unknownStreamClass(what_, name);
  return f->second;
}

}  // namespace terminal
