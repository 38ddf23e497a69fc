// Reads arbitrary bytes as a credentials record (the file's first 62): the
// texts never pass 30 characters, and scrambling them again gives a record that
// reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/credentials.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  net::CredentialsRecord record{};
  std::copy_n(data, std::min(size, record.size()), record.begin());
  const net::ScrambleKey key = net::builtInScrambleKey();
  const net::PlainLogin login = net::unscrambleCredentials(record, key);
  if (login.user.size() > net::kMaxLoginLength || login.password.size() > net::kMaxLoginLength) std::abort();
  const net::PlainLogin again = net::unscrambleCredentials(net::scrambleCredentials(login, key), key);
  if (again.user != login.user || again.password != login.password) std::abort();
  return 0;
}
