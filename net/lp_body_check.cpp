/*
 * Judges a streamed body by its size and header. add counts every byte but keeps only the first
 * header-sized ones. refusal applies its tests in order, and the first test that fails gives the
 * message.
 */
#include "net/lp_body_check.h"

#include <algorithm>

#include "store/little_endian.h"
#include "store/lp_records.h"

namespace net {

void LpBodyCheck::reset() {
  header_.clear();
  size_ = 0;
}

void LpBodyCheck::add(const char* bytes, std::size_t n) {
  const std::size_t wanted = static_cast<std::size_t>(store::kHeaderSize) - header_.size();
  // Once the header is full, wanted is 0 and nothing more is kept.
  header_.append(bytes, std::min(n, wanted));
  size_ += static_cast<std::int64_t>(n);
}

std::string LpBodyCheck::refusal() const {
  const std::string sizeText = std::to_string(size_) + " bytes";
  const auto* header = reinterpret_cast<const unsigned char*>(header_.data());
  // Checking the size first guarantees the header is complete before any of its fields are read.
  if (size_ < store::kHeaderSize || store::readLe16(header) != store::kMagicNumber)
    return "a resposta do servidor n\u00e3o \u00e9 um arquivo LP (" + sizeText + ")";
  // A file holds a whole number of records: any other size is a cut transfer.
  if ((size_ - store::kHeaderSize) % store::kRecordSize != 0)
    return "a resposta do servidor tem " + sizeText + ", que n\u00e3o s\u00e3o 1000 + 32 x n: est\u00e1 incompleta";
  if (size_ > store::kMaxFileSize)
    return "a resposta do servidor tem " + sizeText + ", mais que o m\u00e1ximo de um arquivo LP (" +
           std::to_string(store::kMaxFileSize) + " bytes)";
  // The event count is a single header byte, compared against the header's slot count.
  if (const int events = header[store::kEventCountOffset]; events > store::kHeaderEventSlots)
    return "o cabe\u00e7alho da resposta declara " + std::to_string(events) + " eventos (m\u00e1ximo " +
           std::to_string(store::kHeaderEventSlots) + "): n\u00e3o \u00e9 um arquivo LP";
  return {};
}

}  // namespace net
