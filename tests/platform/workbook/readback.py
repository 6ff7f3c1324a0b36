"""Reads a workbook with openpyxl and prints what the tests check, as JSON.

readback.py BOOK.xlsx    the book, as one JSON object
readback.py --serve      a path per line in, a JSON object per line out, until
                         the input ends; a book it cannot read answers
                         {"k7_error": "..."} and the next one is read
"""
import json
import sys
import traceback

import openpyxl
from openpyxl.utils import get_column_letter


def side(s):
    return s.style if s is not None and s.style else None


def color(c):
    if c is None or c.type != "rgb":
        return None
    return c.rgb


def widths(ws):
    out = {}
    for d in ws.column_dimensions.values():
        if d.customWidth and d.min:
            for c in range(d.min, d.max + 1):
                out[get_column_letter(c)] = d.width
    return out


def book(path):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": [ws.title for ws in wb.worksheets], "active": wb.active.title, "data": {}}
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                v = c.value
                if hasattr(v, "isoformat"):
                    v = v.isoformat()
                cells[c.coordinate] = {
                    "v": v,
                    "fmt": c.number_format,
                    "font": [c.font.name, c.font.sz, bool(c.font.b)],
                    "h": c.alignment.horizontal,
                    "vert": c.alignment.vertical,
                    "wrap": bool(c.alignment.wrap_text),
                    "fill": color(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
                    "border": [side(c.border.left), side(c.border.right), side(c.border.top), side(c.border.bottom)],
                }
        images = []
        for img in ws._images:
            a = img.anchor
            images.append({"row": a._from.row + 1, "col": a._from.col + 1,
                           "cx": a.ext.width, "cy": a.ext.height, "format": img.format})
        out["data"][ws.title] = {
            "cells": cells,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": widths(ws),
            "heights": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
            "images": images,
            "print_area": ",".join(ws.print_area) if isinstance(ws.print_area, list) else ws.print_area,
        }
    return out


def serve():
    for line in sys.stdin.buffer:
        try:
            out = book(line.rstrip(b"\n").decode("utf-8"))
        except Exception:
            out = {"k7_error": traceback.format_exc()}
        sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode("utf-8") + b"\n")
        sys.stdout.buffer.flush()


if __name__ == "__main__":
    if sys.argv[1] == "--serve":
        serve()
    else:
        json.dump(book(sys.argv[1]), sys.stdout, ensure_ascii=False)
