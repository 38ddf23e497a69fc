#pragma once
// The program-wide queue of 32-bit notifications: the high half is the code,
// the low half the posting object's Id (0 for codes 5 and 22 and for 26 from the
// downloads). The host drains it and hands each message to the objects that
// listen (TWCollection::DistribuiFila).
//
// Pending messages are the slots from the read index up to, not including, the
// write index; take() takes the oldest. Posting a message that is already pending
// stores nothing, so a burst of the same change is handled once. A full ring
// drops its oldest pending message to make room, never the new one.
#include <array>
#include <cstdint>

namespace store {

namespace imsg {
inline constexpr std::uint16_t AssetChanged = 1;  // an asset's values changed
inline constexpr std::uint16_t LiveSeries = 2;    // a series changed from a live quote
inline constexpr std::uint16_t SeriesEdited = 4;  // edited values were written back
inline constexpr std::uint16_t MinuteChanged = 5;
inline constexpr std::uint16_t ObjectCreated = 8;
inline constexpr std::uint16_t ObjectDestroyed = 9;
inline constexpr std::uint16_t SeriesReloaded = 21;
inline constexpr std::uint16_t DateChanged = 22;    // posted shortly after midnight
inline constexpr std::uint16_t DownloadsDone = 26;  // waiting series may load
inline constexpr std::uint16_t ReloadSeries = 30;   // reload with the current parameters
}  // namespace imsg

constexpr std::uint32_t makeMessage(std::uint16_t code, std::uint16_t id) { return (std::uint32_t{code} << 16) | id; }
constexpr std::uint16_t messageCode(std::uint32_t message) { return static_cast<std::uint16_t>(message >> 16); }
constexpr std::uint16_t messageId(std::uint32_t message) { return static_cast<std::uint16_t>(message); }

class TIMsgQueue {
 public:
  static constexpr int kSlots = 1001;  // a ring of 1001 slots holds up to 1000 pending messages

  void post(std::uint32_t message);

  // Our additions, free to change: the reading side, which
  // TWCollection::DistribuiFila drains, and a reset for tests.

  // The oldest pending message; false when none is pending.
  bool take(std::uint32_t& message);
  int pending() const;
  // Back to the state at start: both indexes 0, nothing pending.
  void clear();

 private:
  static int next(int slot) { return slot + 1 == kSlots ? 0 : slot + 1; }

  std::array<std::uint32_t, kSlots> slots_{};
  int writeIndex_ = 0;
  int readIndex_ = 0;
};

// The process's queue.
TIMsgQueue& IMsgQueue();

}  // namespace store
