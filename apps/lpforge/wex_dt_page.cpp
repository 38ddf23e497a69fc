/*
 * Keeps a process-wide list of live page-link objects: each constructor appends itself and each
 * destructor erases itself.
 */
#include "apps/lpforge/wex_dt_page.h"

#include <algorithm>

namespace lpforge {
namespace {

std::vector<TWexDTPage*>& pages() {
  static std::vector<TWexDTPage*> list;
  return list;
}

}  // namespace

TWexDTPage::TWexDTPage(QObject* parent) : QObject(parent) { pages().push_back(this); }

TWexDTPage::~TWexDTPage() { std::erase(pages(), this); }

const std::vector<TWexDTPage*>& TWexDTPage::instances() { return pages(); }

}  // namespace lpforge
