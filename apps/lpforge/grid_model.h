#pragma once
// The records grid's model: titles in the header, one row per record, then an
// empty row (selectable, to append). Cells are drawn on demand from the
// series view, which reads records in blocks; nothing measures every row.
#include <QAbstractTableModel>

#include "editor/series_view.h"

namespace lpforge {

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  GridModel(store::editor::SeriesView& view, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // After any change to the file or to what is shown (another file, nominal
  // values): the cached records are dropped and the rows counted again.
  void refresh();

 private:
  store::editor::SeriesView& view_;
  bool open_ = false;
};

}  // namespace lpforge
