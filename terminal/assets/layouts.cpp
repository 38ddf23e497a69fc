/*
 * Holds the eight quote layouts in a fixed table and answers lookups by 1-based layout and field
 * numbers. Anything out of range gets an empty field or 0 rather than an error. Each layout lists
 * up to 24 named fields with their display format, plus twelve entries that place the logical
 * quantities among those fields, where 0 means the layout lacks that quantity. IndiceDoNomeDeCampo
 * finds a field by name with a linear, case-insensitive scan.
 */
#include "terminal/assets/layouts.h"

#include "platform/case_fold.h"

namespace terminal {
namespace {

// Slots past the listed fields stay value-initialized, with an empty name and NotAvailable, which
// is how unused slots are told apart.
struct Layout {
  std::array<LayoutField, kMaxFields> fields;
  // Entry k-1 is the field index of logical quantity k. For example, in layout 1, entry 7 (Volume)
  // is 15, the field QTT.
  std::array<int, 12> logical;
};

// These one-letter aliases keep each table row short enough to read.
constexpr int P = Price, T = Time, S = SignedChange, A = Abbreviated;

// clang-format off
constexpr std::array<Layout, kLayouts> kTable = {{
  {{{{"ULT", P}, {"HOR", T}, {"VAR", S}, {"MAX", P}, {"MIN", P}, {"FEC", P}, {"ABE", P}, {"OCP", P}, {"OVD", P},
     {"NEG", A}, {"QUL", A}, {"MED", P}, {"VOV", A}, {"VOC", A}, {"QTT", A}}},
   {1, 7, 6, 4, 5, 12, 15, 10, 9, 8, 3, 2}},
  {{{{"ULT", P}, {"HOR", T}, {"VAR", S}, {"MAX", P}, {"MIN", P}, {"FEC", P}, {"ABE", P}, {"OCP", P}, {"OVD", P},
     {"CNG", A}, {"CAB", A}, {"AJU", P}, {"HOC", T}, {"HOV", T}}},
   {1, 7, 6, 4, 5, 12, 10, 11, 9, 8, 3, 2}},
  {{{{"IFR", P}, {"HOR", T}, {"STK", P}, {"STD", P}, {"MACD", P}, {"SMCD", P}, {"PDI", P}, {"NDI", P}, {"ADX", P},
     {"SAR", P}, {"PAR", P}, {"MM1", P}, {"MM2", P}, {"MM3", P}, {"BBS", P}, {"BBI", P}}},
   {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
  {{{{"ULT", P}, {"QTD", A}, {"MIN", P}, {"MAX", P}, {"ABE", P}, {"VOL", A}, {"QTT", A}, {"VTT", A}, {"FDA", P},
     {"VAR", S}, {"MED", P}, {"NEG", A}, {"OVD", P}, {"OCP", P}, {"QOV", A}, {"QOC", A}, {"AJU", P}, {"ADA", P},
     {"CAB", A}, {"EXE", P}, {"DPE", P}, {"HOR", T}, {"DUE", P}}},
   {1, 5, 9, 4, 3, 11, 12, 19, 13, 14, 10, 22}},
  {{{{"VAR", S}, {"MED", P}, {"ULT", P}, {"QTD", P}, {"HOR", T}, {"MIN", P}, {"MAX", P}, {"OCP", P}, {"QOC", P},
     {"OVD", P}, {"QOV", A}, {"ABE", P}, {"FEC", P}, {"PEX", P}, {"NEG", A}, {"QTT", A}, {"VOL", A}, {"VOT", A}}},
   {3, 12, 13, 7, 6, 2, 16, 15, 10, 8, 1, 5}},
  {{{{"VAR", S}, {"DIF", P}, {"ULT", P}, {"MIN", P}, {"MAX", P}, {"OCP", P}, {"OVD", P}, {"ABE", P}, {"FEC", P},
     {"OPI", P}, {"VOL", A}, {"ULT2", P}, {"ABE2", P}, {"HOR", T}}},
   {3, 8, 9, 5, 4, 3, 11, 10, 7, 6, 1, 14}},
  {{{{"ULT", P}, {"HOR", T}, {"VAR", S}, {"MAX", P}, {"MIN", P}, {"FEC", P}, {"ABE", P}, {"OCP", P}, {"OVD", P},
     {"NEG", P}, {"MED", P}, {"VOL", A}}},
   {1, 7, 6, 4, 5, 11, 12, 10, 9, 8, 3, 2}},
  {{{{"ULT", P}, {"ABE", P}, {"FEC", P}, {"MAX", P}, {"MIN", P}, {"MED", P}, {"CNG", A}, {"CAB", A}, {"OCP", P},
     {"OVD", P}, {"VAR", S}, {"HOR", T}}},
   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
}};
// clang-format on

}  // namespace

bool validLayout(int layout) { return layout >= 1 && layout <= kLayouts; }

LayoutField layoutField(int layout, int field) {
  // Both checks come before indexing, so layout 0 or field 25 yields the default empty field.
  if (!validLayout(layout) || field < 1 || field > kMaxFields) return {};
  return kTable[layout - 1].fields[field - 1];
}

int logicalFieldIndex(int layout, int k) {
  if (!validLayout(layout) || k < 1 || k > 12) return 0;
  return kTable[layout - 1].logical[k - 1];
}

int IndiceDoNomeDeCampo(std::string_view name, int layout) {
  if (!validLayout(layout)) return 0;
  // Only the first 6 characters take part, so a longer name matches a field equal to its first six
  // characters.
  const std::string_view cut = name.substr(0, 6);
  for (int i = 1; i <= kMaxFields; ++i) {
    const auto f = kTable[layout - 1].fields[i - 1];
    // Empty slots are skipped so the padding never matches, and the first match in index order
    // wins.
    if (!f.name.empty() && platform::equalsIgnoreCase(f.name, cut)) return i;
  }
  return 0;
}

}  // namespace terminal
