#!/usr/bin/python3
"""Talks to the LibreOffice that a test program started once (see Office.h).

office.py convert PIPE IN.xlsx OUT.csv   open IN in Calc, save its first sheet as CSV
                                           (comma, double quote, UTF-8)
office.py stop PIPE                      close LibreOffice
While LibreOffice is starting, convert waits for it to take the connection:
the caller, which watches the office process, decides how long.
"""
import os
import sys
import time
import traceback

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe, wait):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
    while True:
        try:
            ctx = resolver.resolve(url)
            return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        except NoConnectException:
            if not wait:
                raise
            time.sleep(0.1)


def main():
    action, pipe = sys.argv[1], sys.argv[2]
    if action == "stop":
        try:
            connect(pipe, False).terminate()
        except Exception:  # already gone, or going: the caller kills what is left
            pass
        return 0
    src, dst = sys.argv[3], sys.argv[4]
    desktop = connect(pipe, True)
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(src), "_blank", 0, (prop("Hidden", True),))
    if doc is None:
        print("LibreOffice could not open " + src, file=sys.stderr)
        return 1
    try:
        # The CSV filter writes the sheet the view shows; make that the first one.
        doc.CurrentController.setActiveSheet(doc.Sheets.getByIndex(0))
        doc.storeToURL(uno.systemPathToFileUrl(dst),
                       (prop("FilterName", "Text - txt - csv (StarCalc)"), prop("FilterOptions", "44,34,76")))
    finally:
        doc.close(True)
    return 0


if __name__ == "__main__":
    try:
        code = main()
    except Exception:
        traceback.print_exc()
        code = 1
    sys.stdout.flush()
    sys.stderr.flush()
    # Past this point the work is done; the interpreter's own teardown races
    # the UNO bridge's threads and now and then dies of a segmentation fault,
    # which would fail a conversion that succeeded. Leave without it.
    os._exit(code)
