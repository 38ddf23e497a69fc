/*
 * Ties a listener's registration to its lifetime: construction adds it to the host's listener list
 * and destruction removes it again.
 */
#include "terminal/host/wex_imsg_dispatcher.h"

#include "terminal/host/terminal_host.h"

namespace terminal {

TWexIMsgDispacher::TWexIMsgDispacher(TerminalHost& host, void* owner, Callback callback)
    : host_(host), owner_(owner), callback_(std::move(callback)) {
  host_.addListener(this);
}

TWexIMsgDispacher::~TWexIMsgDispacher() { host_.removeListener(this); }

}  // namespace terminal
