"""Reads an Office Open XML workbook with openpyxl and prints its cells, one per
line: row, column, kind, value and number format separated by tabs, in row then
column order (rows and columns from 0). The first line holds the sheet's row and
column counts. Exits with 77 when openpyxl is not installed."""
import datetime
import sys

try:
    import openpyxl
except ImportError:
    print("openpyxl is not installed")
    sys.exit(77)


def main(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    lines = ["%d\t%d" % (sheet.max_row, sheet.max_column)]
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            if isinstance(cell.value, str):
                kind, value = "label", cell.value
            elif isinstance(cell.value, datetime.datetime):
                kind, value = "date", cell.value.strftime("%Y-%m-%d")
            elif isinstance(cell.value, (int, float)):
                kind, value = "number", repr(float(cell.value))
            else:
                kind, value = "other", repr(cell.value)
            lines.append("%d\t%d\t%s\t%s\t%s" % (cell.row - 1, cell.column - 1, kind, value, cell.number_format))
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv[1])
