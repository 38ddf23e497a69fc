/*
 * Table model over a SeriesView: the row count is the view's plus one, each cell's text comes from
 * the view's appendCell with the leading blanks stripped, and the header shows kColumnTitles. A
 * file that is not open shows no rows. refresh wraps the view's invalidate in a model reset, so
 * every attached view asks for its rows and cells again.
 */
#include "apps/lpforge/grid_model.h"

namespace lpforge {

using store::editor::kColumnCount;

GridModel::GridModel(store::editor::SeriesView& view, QObject* parent) : QAbstractTableModel(parent), view_(view) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !view_.file().Aberto) return 0;
  // One row more than the records, for the empty row that appends.
  return view_.rowCount() + 1;
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(index.column() == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  std::string text;
  // The view counts rows from 1, so grid row 0 is record 1.
  view_.appendCell(text, index.column(), index.row() + 1, store::editor::kGridWidth);
  // A cell made only of blanks shows as empty text.
  const auto first = text.find_first_not_of(' ');
  // Right-aligned by the view rather than by the blanks, which a proportional font would not line up.
  return first == std::string::npos
             ? QString()
             : QString::fromLatin1(text.data() + first, static_cast<qsizetype>(text.size() - first));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  return QString::fromLatin1(store::editor::kColumnTitles[section].data(),
                             static_cast<qsizetype>(store::editor::kColumnTitles[section].size()));
}

void GridModel::refresh() {
  // The cache is dropped between the begin and the end of the reset, so views only read it again
  // afterwards.
  beginResetModel();
  view_.invalidate();
  endResetModel();
}

}  // namespace lpforge
