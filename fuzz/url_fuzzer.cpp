// Reads arbitrary text as the three addresses the downloads take apart: the
// LP server address (an http or https address ending in "/", without a login),
// a full URL for TSimpleHTTP, and a proxy variable of the environment (host
// and port only).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "net/program_options.h"
#include "net/simple_http.h"
#include "net/zun_hosts_rec.h"

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));

  std::string error;
  const std::string address = net::lpServerAddress(text, error);
  check(address.empty() != error.empty());
  if (!address.empty()) {
    check(address.back() == '/');
    const std::size_t authority = address.find("://") + 3;
    check(address.find('@') == std::string::npos || address.find('@') > address.find('/', authority));
  }

  net::TSimpleHTTP http;
  std::string url = text;
  if (http.CrackURL(url)) check(url.empty() || url == text || url.front() == '/');

  setenv("https_proxy", text.c_str(), 1);
  if (const auto proxy = net::systemProxy()) {
    check(proxy->host.find('@') == std::string::npos || text.find('@') != std::string::npos);
    check(proxy->host.find('/') == std::string::npos);
  }
  unsetenv("https_proxy");
  return 0;
}
