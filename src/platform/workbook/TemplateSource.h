#pragma once
#include "platform/workbook/Workbook.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace k7::xl {

// Builds a workbook from the readable source of a template (JSON):
//   {"sheets": [{"name": "Template",
//                "columns": {"A": 12.5}, "rows": {"1": 30},
//                "cells": {"A1": "text", "B2": 3.5, "C3": {"v": "x", "f": "B2*2", ...format...}},
//                "formats": [{"range": "A1:D4", ...format...}],
//                "merges": ["A1:D1"]}]}
// Format keys: "font" {"name","size","bold"}, "align" (left|center|right), "valign"
// (top|center|bottom), "wrap", "fill" ("#RRGGBB"), "numberFormat", "border"
// ("thin"|"medium" or [outer, inner]), "edge" {"bottom": "medium", ...}.
std::unique_ptr<Workbook> buildFromSource(const QByteArray& json, QString* error);

} // namespace k7::xl
