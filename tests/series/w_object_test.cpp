/*
 * Tests for named objects, their notification queue and the collection that holds them. Every
 * TWObject gets a serial Id and posts created and destroyed messages to the shared IMsgQueue, so
 * the fixture empties that queue and restarts the Ids before each test. The tests check that a
 * name round-trips through a MemoryStream and how stream and encoding failures are reported. They
 * also check the queue's coalescing and capacity, and TWCollection's lookups and its handing of
 * queued messages to each member.
 */
#include "store/series/w_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/series/w_collection.h"
#include "store/store_error.h"

namespace store {
namespace {

// Takes messages until take reports the queue empty, so the result lists them oldest first.
std::vector<std::uint32_t> drain(TIMsgQueue& queue) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t m = 0; queue.take(m);) out.push_back(m);
  return out;
}

class ObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    IMsgQueue().clear();
    resetObjectIds();
  }
};

// Keeps every message it is handed, tagged with its name.
class Listener : public TWObject {
 public:
  // Keeps a reference to the log, which must outlive the listener.
  Listener(std::string_view name, std::vector<std::string>& log) : TWObject(name), log_(log) {}
  void TrataIMsg(std::uint32_t message) override {
    // Only the message's code is logged, so the Id part of a message plays no part in the expected
    // strings.
    log_.push_back(Nome() + ":" + std::to_string(messageCode(message)));
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(ObjectTest, IdsAreSerialAndLifeIsAnnounced) {
  {
    TWObject a("ABCD4");
    TWObject b("a name longer than fifteen");
    EXPECT_EQ(a.Id(), 1);
    EXPECT_EQ(b.Id(), 2);
    // Names are cut to their first 15 characters.
    EXPECT_EQ(b.Nome(), "a name longer t");
  }
  // Destruction runs in reverse order of declaration, so b is announced as destroyed before a.
  EXPECT_EQ(drain(IMsgQueue()),
            (std::vector<std::uint32_t>{makeMessage(imsg::ObjectCreated, 1), makeMessage(imsg::ObjectCreated, 2),
                                        makeMessage(imsg::ObjectDestroyed, 2), makeMessage(imsg::ObjectDestroyed, 1)}));
}

TEST_F(ObjectTest, NameRoundTripsThroughAStreamInWindows1252) {
  TWObject original("Ação");
  MemoryStream stream;
  original.Store(stream);
  // A 4-character name still takes 16 bytes, and the first byte holds the name's length.
  ASSERT_EQ(stream.bytes().size(), 16u);
  EXPECT_EQ(stream.bytes().substr(0, 5), std::string("\x04"
                                                     "A\xE7\xE3o"));
  stream.seek(0);
  TWObject copy(stream);
  EXPECT_EQ(copy.Nome(), "Ação");
  // An object read from a stream takes a fresh Id rather than the stored one.
  EXPECT_NE(copy.Id(), original.Id());
}

TEST_F(ObjectTest, StreamFailuresRaiseWithoutTakingAnId) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"short stream", std::string("\x03"
                                            "AB",
                                            3)},
               {"length above 15", std::string(1, '\x10') + std::string(15, 'A')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStream stream(c.bytes);
    EXPECT_THROW(TWObject{stream}, EStoreError);
  }
  // Neither failed read consumed an Id, since the next object still gets 1.
  EXPECT_EQ(TWObject("next").Id(), 1);

  TWObject notInCp1252("preço €1 ✓");
  MemoryStream target;
  // Store throws when the name cannot be written in the stream's encoding.
  EXPECT_THROW(notInCp1252.Store(target), EStoreError);
}

TEST_F(ObjectTest, QueueSkipsPendingDuplicatesAndDrainsOldestFirst) {
  TIMsgQueue queue;
  queue.post(makeMessage(4, 7));
  queue.post(makeMessage(4, 7));
  queue.post(makeMessage(21, 7));
  // The repeated post was dropped because an equal message was still pending; the third differs in
  // code and counts.
  EXPECT_EQ(queue.pending(), 2);
  EXPECT_EQ(drain(queue), (std::vector<std::uint32_t>{makeMessage(4, 7), makeMessage(21, 7)}));
  // Once taken, the same message is new again, even though its old slot still holds it.
  queue.post(makeMessage(4, 7));
  EXPECT_EQ(drain(queue), (std::vector<std::uint32_t>{makeMessage(4, 7)}));
}

TEST_F(ObjectTest, AFullQueueDropsItsOldestMessage) {
  TIMsgQueue queue;
  for (std::uint16_t id = 1; id <= 1001; ++id) queue.post(makeMessage(8, id));
  // The queue holds 1000 messages, so the 1001st post pushes out the first, leaving Ids 2 to 1001.
  EXPECT_EQ(queue.pending(), 1000);
  const auto pendingMessages = drain(queue);
  EXPECT_EQ(pendingMessages.front(), makeMessage(8, 2));
  EXPECT_EQ(pendingMessages.back(), makeMessage(8, 1001));
}

TEST_F(ObjectTest, CollectionFindsByNameIdAndPrefix) {
  std::vector<std::string> log;
  Listener petr("PETR4", log), vale("VALE5", log), petr3("PETR3", log), duplicate("petr4", log);
  TWCollection c;
  EXPECT_TRUE(c.Adiciona(&vale));
  EXPECT_TRUE(c.Adiciona(&petr));
  EXPECT_TRUE(c.Adiciona(&petr3));
  // Names compare without regard to case, so "petr4" clashes with "PETR4" and is refused.
  EXPECT_FALSE(c.Adiciona(&duplicate));
  EXPECT_EQ(c.count(), 3);

  EXPECT_EQ(c.findName("vale5"), &vale);
  // Indexes are zero-based in name order, PETR3, PETR4, VALE5, whatever the order of adding.
  EXPECT_EQ(c.indexOfName("PETR4"), 1);
  EXPECT_EQ(c.indexOfName("ITUB4"), -1);
  // Trailing spaces in the asked name are ignored.
  EXPECT_EQ(c.idOfName("PETR3   "), petr3.Id());
  EXPECT_EQ(c.idOfName("ITUB4"), -1);
  EXPECT_EQ(c.findId(vale.Id()), &vale);
  EXPECT_EQ(c.findId(duplicate.Id()), nullptr);

  std::string prefix = "pe";
  // The first match in name order wins, and the prefix is rewritten to that member's full name;
  // with no match it is left as given.
  EXPECT_EQ(c.findPrefix(prefix), &petr3);
  EXPECT_EQ(prefix, "PETR3");
  std::string none = "X";
  EXPECT_EQ(c.findPrefix(none), nullptr);
  EXPECT_EQ(none, "X");

  c.Remove(&petr3);
  EXPECT_EQ(c.findName("PETR3"), nullptr);
  EXPECT_EQ(c.findId(petr3.Id()), nullptr);
}

TEST_F(ObjectTest, CollectionHandsQueuedMessagesToEveryMemberInNameOrder) {
  std::vector<std::string> log;
  Listener b("B", log), a("A", log);
  TWCollection c;
  c.Adiciona(&b);
  c.Adiciona(&a);
  // Emptied again because constructing the listeners posted their creation messages.
  IMsgQueue().clear();
  IMsgQueue().post(makeMessage(imsg::DownloadsDone, 0));
  IMsgQueue().post(makeMessage(imsg::DateChanged, 0));
  // The result counts messages taken, not deliveries; each message reaches every member in name
  // order before the next one is taken.
  EXPECT_EQ(c.DistribuiFila(IMsgQueue()), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"A:26", "B:26", "A:22", "B:22"}));
  EXPECT_EQ(IMsgQueue().pending(), 0);
}

}  // namespace
}  // namespace store
