/*
 * Checks documents and web addresses before handing them to the installed DesktopOpener, and gives
 * an error text when a check fails or nothing opens them. While none is installed, one
 * RecordingDesktopOpener, made on first use, takes the calls.
 */
#include "platform/desktop_opener.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <system_error>

#include "platform/case_fold.h"

namespace platform {
namespace {

std::atomic<DesktopOpener*> g_installed{nullptr};

RecordingDesktopOpener& defaultOpener() {
  static RecordingDesktopOpener unattended;
  return unattended;
}

bool isControlOrBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up pass, so UTF-8 text in an address is not refused here.
  return byte <= 0x20 || byte == 0x7F;
}

// "http" or "https", "://" and a host before any path, query or fragment.
bool isWebAddress(std::string_view address) {
  const std::size_t end = address.find("://");
  if (end == std::string_view::npos) return false;
  const std::string_view scheme = address.substr(0, end);
  if (!equalsIgnoreCase(scheme, "http") && !equalsIgnoreCase(scheme, "https")) return false;
  const std::string_view rest = address.substr(end + 3);
  return !rest.empty() && rest.find_first_of("/?#") != 0;
}

std::string nothingOpened(const std::string& what) { return "Nenhum programa da área de trabalho abriu " + what + "."; }

}  // namespace

DesktopOpener& desktopOpener() {
  DesktopOpener* installed = g_installed.load();
  return installed ? *installed : defaultOpener();
}

void setDesktopOpener(DesktopOpener* o) { g_installed = o; }

bool openDocument(const std::filesystem::path& file, std::string& error) {
  std::error_code ignored;
  // The error_code overload keeps a bad path from throwing; a missing file or a folder is refused.
  if (!std::filesystem::is_regular_file(file, ignored)) {
    error = "O documento " + file.string() + " não existe.";
    return false;
  }
  if (desktopOpener().showDocument(file)) return true;
  error = nothingOpened(file.string());
  return false;
}

bool openWebAddress(const std::string& address, std::string& error) {
  // Blanks and control characters are checked before the scheme, so they are refused even in an
  // address that would otherwise pass.
  if (std::any_of(address.begin(), address.end(), isControlOrBlank)) {
    error = "Endereço recusado: tem espaços ou caracteres de controle.";
    return false;
  }
  if (!isWebAddress(address)) {
    error = "Endereço recusado: só endereços http:// ou https:// com um servidor abrem no navegador (" + address + ").";
    return false;
  }
  if (desktopOpener().showWebAddress(address)) return true;
  error = nothingOpened(address);
  return false;
}

}  // namespace platform
