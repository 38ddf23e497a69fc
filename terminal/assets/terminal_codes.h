#pragma once
// Notification codes of the terminal objects, beside the store's own.
#include <cstdint>

namespace terminal::imsg {
inline constexpr std::uint16_t NewBar = 3;             // low half: the series that got a new bar
inline constexpr std::uint16_t DdeVarChanged = 11;     // low half: the variable's number
inline constexpr std::uint16_t ConversationLost = 12;  // low half: the conversation's number
inline constexpr std::uint16_t FormulaChanged = 23;    // low half: the formula's number
inline constexpr std::uint16_t Resubscribe = 28;       // the broadcast feed asks assets to subscribe again
inline constexpr std::uint16_t TradesPacket = 29;      // a broadcast asset's trades changed
}  // namespace terminal::imsg
