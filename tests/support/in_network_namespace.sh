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
# Without root, a user namespace makes us root inside it.
if [ "$(id -u)" -eq 0 ]; then flags=-n; else flags=-rn; fi
reason=$(unshare $flags true 2>&1) || skip "no network namespace can be made here: $reason"
exec unshare $flags sh -c 'ip link set lo up && ip route add 224.0.0.0/4 dev lo && exec "$@"' sh "$@"
