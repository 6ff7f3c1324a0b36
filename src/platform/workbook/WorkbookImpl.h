#pragma once
// Inner model of the workbook engine, shared by its source files only.
#include "platform/workbook/Formula.h"
#include "platform/workbook/Workbook.h"

#include <deque>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace k7::xl {

struct Rel {
    std::string id, type, target, mode;  // target: package path without "/", or as written when external
};

struct Cell {
    int32_t col = 0;
    uint32_t style = 0;
    CellType type = CellType::Empty;
    uint32_t str = 0;      // Text, Error: string pool index
    int32_t formula = -1;  // Formula: index in the sheet's formulas
    double num = 0;        // Number, Bool
};

struct Row {
    std::vector<Cell> cells;  // sorted by column
    double height = -1;
    uint32_t style = 0;
    bool hasStyle = false;
    bool hidden = false;
};

struct ColInfo {
    double width = -1;
    uint32_t style = 0;
    bool hasStyle = false;
    bool hidden = false;
    bool operator==(const ColInfo&) const = default;
};

struct Picture {
    int row = 1, col = 1;
    double widthPt = 0, heightPt = 0;
    std::string media;  // package path of the image
};

struct SheetData {
    std::string name;
    std::string state;  // "", "hidden", "veryHidden"
    int sheetId = 0;
    pugi::xml_document doc;  // the sheet XML without what the model holds
    std::string ns;          // prefix of the main namespace ("" or "x:")
    std::vector<Row> rows;   // index = row - 1
    std::vector<ColInfo> cols;  // index = column - 1
    std::vector<Range> merges;
    std::vector<Formula> formulas;
    std::vector<Rel> rels;     // the sheet's relationships other than its drawing
    std::unique_ptr<pugi::xml_document> drawing;  // drawing that came with the template
    std::vector<Rel> drawingRels;
    std::vector<Picture> pictures;
    size_t widthHint = 4;  // cells to reserve in a new row
};

struct StringPool {
    std::deque<std::string> strings;
    std::vector<bool> rich;  // kept as the <si> inner XML of the template
    std::unordered_map<std::string_view, uint32_t> index;
    uint32_t add(std::string_view s)
    {
        auto it = index.find(s);
        if (it != index.end())
            return it->second;
        strings.emplace_back(s);
        rich.push_back(false);
        const auto id = static_cast<uint32_t>(strings.size() - 1);
        index.emplace(strings.back(), id);
        return id;
    }
    uint32_t addRich(std::string xml)
    {
        strings.push_back(std::move(xml));
        rich.push_back(true);
        return static_cast<uint32_t>(strings.size() - 1);
    }
};

// One entry per distinct XML text, so equal formats share an index.
struct Interned {
    std::vector<std::string> items;
    std::unordered_map<std::string, uint32_t> index;
    uint32_t add(const std::string& xml)
    {
        auto it = index.find(xml);
        if (it != index.end())
            return it->second;
        items.push_back(xml);
        const auto id = static_cast<uint32_t>(items.size() - 1);
        index.emplace(xml, id);
        return id;
    }
};

struct Xf {
    int numFmt = 0, font = 0, fill = 0, border = 0, xfId = 0;
    std::vector<std::pair<std::string, std::string>> align;  // alignment attributes
    std::string extra;  // protection element, quotePrefix: kept as written
    bool quotePrefix = false;
    std::string key() const;
};

struct StyleOp {
    enum Kind { NumFmt, FontOp, HAlignOp, VAlignOp, WrapOp, FillOp, BorderOp } kind;
    std::string text;     // number format, font name, fill colour
    double size = -1;     // font size
    int flag = -1;        // bold, wrap, alignment value
    int edges[4] = {-1, -1, -1, -1};  // left right top bottom: -1 keep, else Border
    std::string key() const;
};

struct Styles {
    pugi::xml_document doc;
    std::string ns;
    std::map<int, std::string> numFmts;
    std::unordered_map<std::string, int> fmtIds;
    int nextFmt = 164;
    Interned fonts, fills, borders;
    std::vector<Xf> xfs;
    std::unordered_map<std::string, uint32_t> xfIndex;
    std::vector<StyleOp> ops;
    std::unordered_map<std::string, uint32_t> opIds;
    std::unordered_map<uint64_t, uint32_t> cache;
    uint32_t dateOp = UINT32_MAX;

    bool load(const std::string& xml, std::string* error);
    static std::string blankXml();
    std::string save();
    uint32_t addXf(const Xf& xf);
    uint32_t opId(const StyleOp& op);
    uint32_t apply(uint32_t xf, uint32_t op);
    int formatId(const std::string& code);
    std::string formatCode(uint32_t xf) const;
};

struct DefinedName {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;  // other than name/localSheetId
    SheetData* local = nullptr;
    Formula value;
};

struct Workbook::Impl {
    std::map<std::string, std::string> parts;  // parts kept as they came
    std::map<std::string, std::string> defaults;   // extension -> content type
    std::map<std::string, std::string> overrides;  // "/part" -> content type
    std::string wbPath = "xl/workbook.xml";
    pugi::xml_document wbDoc;
    std::string wbNs;
    std::vector<Rel> wbRels;  // other than sheets, styles, strings, calculation chain
    std::vector<std::unique_ptr<SheetData>> sheets;
    std::vector<DefinedName> names;
    Styles styles;
    StringPool strings;
    int active = 0;
    int mediaCounter = 0;
    std::string sourcePath;
    int compressionLevel = 1;

    bool load(std::string* error);
    bool save(const std::string& path, bool asTemplate, std::string* error);
    void shift(SheetData* s, int axis, int at, int n);
    int indexOf(const SheetData* s) const;
};

// XML text helpers.
void appendEscaped(std::string& out, std::string_view s, bool attribute = false);
std::string partDir(const std::string& part);
std::string resolveTarget(const std::string& base, const std::string& target);
std::vector<Rel> readRels(const std::string& xml);
std::string writeRels(const std::vector<Rel>& rels, const std::string& basePart);
std::string relsPathOf(const std::string& part);
std::string localName(const char* name);
// The document with the standard declaration, no indentation.
std::string documentXml(const pugi::xml_document& doc);
pugi::xml_node insertInOrder(pugi::xml_node parent, const std::string& qname,
                             const std::vector<std::string_view>& order);

} // namespace k7::xl
