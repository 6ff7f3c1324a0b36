"""The same sheet as bench_workbook writes, written by openpyxl; prints the seconds taken."""
import datetime
import sys
import time

import openpyxl
from openpyxl.styles import Border, Font, PatternFill, Side

rows, path = int(sys.argv[1]), sys.argv[2]
t = time.perf_counter()
wb = openpyxl.Workbook()
ws = wb.active
thin = Side(style="thin")
border = Border(left=thin, right=thin, top=thin, bottom=thin)
bold = Font(bold=True)
fill = PatternFill("solid", fgColor="FFDDEEFF")
for c in range(1, 11):
    cell = ws.cell(row=1, column=c, value="列%d" % c)
    cell.font = bold
    cell.fill = fill
    cell.border = border
base = datetime.date(2024, 1, 1)
for r in range(2, rows + 2):
    ws.cell(row=r, column=1, value="客户%d" % r).border = border
    for c in range(2, 9):
        cell = ws.cell(row=r, column=c, value=r * c + 0.25)
        cell.number_format = "#,##0.00"
        cell.border = border
    cell = ws.cell(row=r, column=9, value=base + datetime.timedelta(days=r % 365))
    cell.number_format = "yyyy-mm-dd"
    cell.border = border
    ws.cell(row=r, column=10, value=r).border = border
wb.save(path)
print("%.3f" % (time.perf_counter() - t))
