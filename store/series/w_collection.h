#pragma once
// A set of objects kept twice: by name (sorted without regard to letter case,
// one object per name) and by Id. The collection does not own its members; their
// owner removes them before freeing them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

class TIMsgQueue;
class TWObject;

class TWCollection {
 public:
  // False, and nothing added, when an object of that name is already there.
  bool Adiciona(TWObject* member);
  void Remove(TWObject* member);
  // TrataIMsg of every member, in name order.
  void DistribuiMensagem(std::uint32_t message) const;
  // Drains the queue into DistribuiMensagem, including what the handlers post;
  // the number of messages handed out.
  int DistribuiFila(TIMsgQueue& queue) const;

  // Our additions, free to change: lookups for callers.
  int count() const { return static_cast<int>(byName_.size()); }
  // The i-th member in name order (0-based).
  TWObject* object(int i) const { return byName_[static_cast<std::size_t>(i)].second; }

  // Names are compared on their first 15 characters, without regard to case.
  int indexOfName(std::string_view name) const;  // -1 when absent
  TWObject* findName(std::string_view name) const;
  // Trailing blanks of the name are ignored; -1 when absent.
  int idOfName(std::string_view name) const;
  TWObject* findId(std::uint16_t id) const;
  // The first member (in name order) whose name starts with `text`, which then
  // becomes that full name; nullptr and `text` unchanged when none does.
  TWObject* findPrefix(std::string& text) const;

 private:
  std::vector<std::pair<std::string, TWObject*>> byName_;  // folded name, object
  std::vector<TWObject*> byId_;
};

}  // namespace store
