#!/bin/sh
# Runs a test program in a network namespace of its own: loopback only, up, and
# the multicast range routed to it, so no datagram of a test reaches a real
# network. Where no namespace can be made (not root and no user namespaces),
# the test is skipped with CTest's skip code 77, never run on the host's network.
set -u
skip() {
  echo "skipped: $*"
  exit 77
}
command -v unshare >/dev/null || skip "unshare not found (Debian package util-linux)"
command -v ip >/dev/null || skip "ip not found (Debian package iproute2)"
# As root, or else (and where root lacks the right, as in some containers) in a
# user namespace that makes us root inside it.
if unshare -n true 2>/dev/null; then
  flags=-n
elif reason=$(unshare -rn true 2>&1); then
  flags=-rn
else
  skip "no network namespace can be made here: $reason"
fi
exec unshare $flags sh -c 'ip link set lo up && ip route add 224.0.0.0/4 dev lo && exec "$@"' sh "$@"
