/*
 * Keeps two sorted vectors of members that it does not own. byName_ pairs a case-folded name key
 * with its object, one per key, while byId_ is sorted by Id and may hold equal Ids in the order
 * they were added. Adiciona and Remove update both vectors, and lookups use binary search.
 * DistribuiFila drains the notification queue, handing each message to every member.
 */
#include "store/series/w_collection.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "store/series/imsg_queue.h"
#include "store/series/w_object.h"
#include "store/short_text.h"

namespace store {
namespace {

// Keys compare only the first 15 characters after case folding, so names that differ only after
// the fifteenth character collide in Adiciona.
std::string nameKey(std::string_view name) { return platform::foldCase(firstCharacters(name, TWObject::kMaxName)); }

template <typename List>
auto firstNotLess(List& list, const std::string& wanted) {
  return std::lower_bound(list.begin(), list.end(), wanted,
                          [](const auto& item, const std::string& k) { return item.first < k; });
}

}  // namespace

bool TWCollection::Adiciona(TWObject* member) {
  const std::string k = nameKey(member->Nome());
  const auto place = firstNotLess(byName_, k);
  if (place != byName_.end() && place->first == k) return false;
  byName_.insert(place, {k, member});
  // Placing a new member after any with the same Id keeps byId_ sorted, with the earlier ones
  // first.
  const auto afterEqualIds = std::upper_bound(byId_.begin(), byId_.end(), member->Id(),
                                              [](std::uint16_t id, const TWObject* o) { return id < o->Id(); });
  byId_.insert(afterEqualIds, member);
  return true;
}

void TWCollection::Remove(TWObject* member) {
  // Removes by pointer from both vectors; a member not in the collection changes nothing.
  std::erase_if(byName_, [member](const auto& item) { return item.second == member; });
  std::erase(byId_, member);
}

int TWCollection::indexOfName(std::string_view name) const {
  const std::string k = nameKey(name);
  const auto place = firstNotLess(byName_, k);
  if (place == byName_.end() || place->first != k) return -1;
  return static_cast<int>(place - byName_.begin());
}

TWObject* TWCollection::findName(std::string_view name) const {
  const int i = indexOfName(name);
  return i < 0 ? nullptr : object(i);
}

int TWCollection::idOfName(std::string_view name) const {
  // An all-blank name becomes empty before the lookup.
  const auto end = name.find_last_not_of(' ');
  const TWObject* member = findName(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
  return member ? member->Id() : -1;
}

TWObject* TWCollection::findId(std::uint16_t id) const {
  const auto place = std::lower_bound(byId_.begin(), byId_.end(), id,
                                      [](const TWObject* o, std::uint16_t wanted) { return o->Id() < wanted; });
  // With duplicate Ids, the first one added is found.
  return place != byId_.end() && (*place)->Id() == id ? *place : nullptr;
}

TWObject* TWCollection::findPrefix(std::string& text) const {
  // The text is folded but not cut to 15 characters. The smallest key not below it is the only one
  // that can start with it, so one check answers.
  const std::string k = platform::foldCase(text);
  const auto place = firstNotLess(byName_, k);
  if (place == byName_.end() || !place->first.starts_with(k)) return nullptr;
  text = place->second->Nome();
  return place->second;
}

void TWCollection::DistribuiMensagem(std::uint32_t message) const {
  // A handler may change the collection; the members at the start get the message.
  const auto members = byName_;
  for (const auto& [key, member] : members) member->TrataIMsg(message);
}

int TWCollection::DistribuiFila(TIMsgQueue& queue) const {
  int delivered = 0;
  // Each message taken is counted, including those that handlers post while the queue drains.
  for (std::uint32_t message = 0; queue.take(message); ++delivered) DistribuiMensagem(message);
  return delivered;
}

}  // namespace store
