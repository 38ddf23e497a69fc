"""Reads a BIFF2 workbook with xlrd and prints its cells, one per line:
row, column, kind and value separated by tabs, in row then column order.
The first line holds the sheet's row and column counts.
Exits with 77 when xlrd is not installed."""
import sys

try:
    import xlrd
except ImportError:
    print("xlrd is not installed")
    sys.exit(77)


def main(path):
    # BIFF2 carries no code page; the writer stores Windows-1252.
    book = xlrd.open_workbook(path, encoding_override="cp1252")
    sheet = book.sheet_by_index(0)
    lines = ["%d\t%d" % (sheet.nrows, sheet.ncols)]
    for row in range(sheet.nrows):
        for col in range(sheet.ncols):
            cell = sheet.cell(row, col)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            if cell.ctype == xlrd.XL_CELL_TEXT:
                kind, value = "label", cell.value
            elif cell.ctype == xlrd.XL_CELL_DATE:
                y, m, d, _, _, _ = xlrd.xldate_as_tuple(cell.value, book.datemode)
                kind, value = "date", "%04d-%02d-%02d" % (y, m, d)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                kind, value = "number", repr(cell.value)
            else:
                kind, value = "other", repr(cell.value)
            lines.append("%d\t%d\t%s\t%s" % (row, col, kind, value))
    # The test reads UTF-8 whatever locale the interpreter was started in.
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv[1])
