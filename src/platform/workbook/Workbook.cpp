/*
 * Reads a spreadsheet package (a zip of XML parts) into an editable model, lets callers edit the
 * sheet list, and writes the package back. `Workbook::open` reads every zip entry into
 * `Impl::parts`. `load()` then takes out the parts it models: content types, workbook, styles,
 * shared strings, each sheet and its drawing. It turns cell rows, columns, merges, defined names
 * and drawings into model structures and strips those elements from the XML it keeps, so the rest
 * of each document passes through unchanged. `save()` re-inserts the model into copies of the kept
 * XML, names sheet, drawing, style and string parts afresh, and rebuilds relationships and content
 * types. It then zips the regenerated parts together with every part `load()` never took. Between
 * open and save, the `Workbook` methods edit the shared `Impl` state: the sheets vector, defined
 * names and the active index.
 */
#include "platform/workbook/WorkbookImpl.h"
#include "platform/workbook/Zip.h"

#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace k7::xl {

namespace {

// Relationship type URIs, compared verbatim with the Type attribute of each rels entry, so only an
// exact string match selects a part.
const char* const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const PkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const RelSheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const RelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* const RelStrings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const char* const RelCalc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
const char* const RelDrawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const char* const RelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const RelOffice = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Content types written into the Override entries of [Content_Types].xml for the parts that save
// regenerates.
const char* const CtSheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char* const CtStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const char* const CtStrings = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const char* const CtDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
const char* const CtBook = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char* const CtTemplate = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
const char* const CtRels = "application/vnd.openxmlformats-package.relationships+xml";
// Prepended to every part generated here; documentXml adds it itself and tells pugixml to leave
// its own declaration out.
const char* const Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Worksheet child elements in schema order; insertInOrder places each regenerated element by its
// index in this list, so that re-added elements land where the schema's sequence expects them.
const std::vector<std::string_view> SheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
    "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations",
    "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks",
    "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing",
    "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts",
    "extLst"};
// The same ordering for children of the workbook root, used when sheets, definedNames, bookViews
// and calcPr are re-created on save.
const std::vector<std::string_view> BookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
    "functionGroups", "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews",
    "pivotCaches", "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects",
    "extLst"};

// Returns the root's namespace prefix including the colon, so "x:worksheet" gives "x:" and
// "worksheet" gives "". Callers prepend it to every child name they look up, which lets prefixed
// documents match as well.
std::string prefixOf(pugi::xml_node root)
{
    const std::string n = root.name();
    const size_t c = n.find(':');
    return c == std::string::npos ? std::string() : n.substr(0, c + 1);
}

// The prefix bound to the relationships namespace on the root, declared when missing.
std::string relPrefix(pugi::xml_node root)
{
    // Looks for an existing xmlns: attribute whose value is the relationships namespace and
    // returns the text after "xmlns:", so xmlns:r gives "r".
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string n = a.name();
        if (n.rfind("xmlns:", 0) == 0 && std::strcmp(a.value(), RelNs) == 0)
            return n.substr(6);
    }
    // Otherwise tries "r", "rr", "rrr" and so on until a prefix not already declared is found, so
    // an existing binding is never rebound; note this adds an attribute to the root it is given.
    std::string p = "r";
    while (root.attribute(("xmlns:" + p).c_str()))
        p += "r";
    root.append_attribute(("xmlns:" + p).c_str()) = RelNs;
    return p;
}

// Returns the value of the first prefixed attribute whose local name is "id", e.g. r:id="rId3"
// gives "rId3"; an unprefixed id is ignored and the result is empty when nothing matches.
std::string relAttr(pugi::xml_node n)
{
    for (pugi::xml_attribute a : n.attributes())
        if (localName(a.name()) == "id" && std::strchr(a.name(), ':'))
            return a.value();
    return {};
}

// "_x000D_" escapes of text read from a workbook.
std::string decodeEscapes(const char* s)
{
    std::string out;
    const size_t n = std::strlen(s);
    out.reserve(n);
    // An escape is seven characters, underscore, 'x', four hex digits, underscore, so i + 6 must
    // still lie inside the string before it is looked at.
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == '_' && i + 6 < n && s[i + 1] == 'x' && s[i + 6] == '_') {
            unsigned v = 0;
            // from_chars must consume exactly the four digits; "_x00G1_" fails here and its
            // underscore is copied through literally.
            auto r = std::from_chars(s + i + 2, s + i + 6, v, 16);
            if (r.ec == std::errc() && r.ptr == s + i + 6) {
                // Values below 0x80 are one UTF-8 byte; larger ones are converted through QChar
                // into their multi-byte UTF-8 form.
                if (v < 0x80) {
                    out.push_back(static_cast<char>(v));
                } else {
                    const QByteArray u = QString(QChar(static_cast<char16_t>(v))).toUtf8();
                    out.append(u.constData(), static_cast<size_t>(u.size()));
                }
                // Skips the other six characters of the escape; the loop's own increment passes
                // the closing underscore's position.
                i += 6;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// A plain item (a t child and no r runs) returns its decoded text. An item with runs sets *rich
// and returns the raw serialized XML of all its children, which save writes back verbatim inside
// si. Anything else gives an empty string.
std::string stringItemText(pugi::xml_node si, const std::string& ns, bool* rich)
{
    *rich = false;
    if (pugi::xml_node t = si.child((ns + "t").c_str()); t && !si.child((ns + "r").c_str()))
        return decodeEscapes(t.child_value());
    *rich = si.child((ns + "r").c_str()) != nullptr;
    if (*rich) {
        std::string inner;
        for (pugi::xml_node c : si.children()) {
            // Collects pugixml's serializer output into a string, since pugixml writes only
            // through an xml_writer.
            struct W : pugi::xml_writer {
                std::string s;
                void write(const void* d, size_t z) override { s.append(static_cast<const char*>(d), z); }
            } w;
            // format_raw adds no indentation or line breaks, so whitespace inside the runs is
            // reproduced exactly.
            c.print(w, "", pugi::format_raw);
            inner += w.s;
        }
        return inner;
    }
    return {};
}

// Fills s.rows from a sheetData element. A row without an r attribute takes the previous row's
// number plus one, and a cell without r takes the previous column plus one. Rows outside
// 1..MaxRows are skipped.
void loadSheetData(SheetData& s, pugi::xml_node sheetData, const std::vector<uint32_t>& sst, Workbook::Impl& wb)
{
    const std::string& ns = s.ns;
    const std::string cName = ns + "c", vName = ns + "v", fName = ns + "f", isName = ns + "is";
    // Shared formulas: the master cell carries the text and an si number. A later cell with the
    // same si and an empty body gets the master moved by its distance, e.g. a master at B2 and a
    // follower at B5 gives offset(3, 0).
    std::map<int, std::pair<Formula, CellPos>> shared;  // si -> master formula and where it stands
    int nextRow = 1;
    const std::string rowName = ns + "row";
    for (pugi::xml_node r : sheetData.children(rowName.c_str())) {
        // A missing r attribute falls back to nextRow, so rows written without numbers still count
        // up from 1.
        int rowNum = r.attribute("r").as_int(nextRow);
        if (rowNum < 1 || rowNum > MaxRows)
            continue;
        nextRow = rowNum + 1;
        // The vector grows to the highest row seen and is indexed by rowNum - 1; rows in between
        // stay default-constructed.
        if (static_cast<int>(s.rows.size()) < rowNum)
            s.rows.resize(static_cast<size_t>(rowNum));
        Row& row = s.rows[static_cast<size_t>(rowNum - 1)];
        // With customHeight the ht value is kept (or -1 if ht is missing). A bare ht without
        // customHeight also sets -1, which the writer treats as no custom height.
        if (r.attribute("customHeight").as_bool() || r.attribute("ht"))
            row.height = r.attribute("customHeight").as_bool() ? r.attribute("ht").as_double(-1) : -1;
        // A row style is only taken when customFormat is set; an s attribute alone is ignored.
        if (r.attribute("customFormat").as_bool()) {
            row.hasStyle = true;
            row.style = r.attribute("s").as_uint();
        }
        row.hidden = r.attribute("hidden").as_bool();
        int nextCol = 1;
        for (pugi::xml_node c : r.children(cName.c_str())) {
            Cell cell;
            const char* ref = c.attribute("r").value();
            // A cell whose r cannot be parsed is dropped entirely; a cell without r takes the next
            // free column.
            if (*ref) {
                auto p = parseCell(std::string_view(ref));
                if (!p)
                    continue;
                cell.col = p->col;
            } else {
                cell.col = nextCol;
            }
            nextCol = cell.col + 1;
            cell.style = c.attribute("s").as_uint();
            const std::string_view t = c.attribute("t").value();
            pugi::xml_node f = c.child(fName.c_str());
            if (f) {
                const std::string_view ft = f.attribute("t").value();
                std::optional<Formula> formula;
                // A follower whose si has no master recorded yet gets no formula and falls through
                // to the value handling below.
                if (ft == "shared") {
                    const int si = f.attribute("si").as_int();
                    if (*f.child_value()) {
                        // A second master with the same si replaces the first for all later
                        // followers.
                        shared[si] = {Formula(f.child_value()), CellPos{rowNum, cell.col}};
                        formula = shared[si].first;
                    } else if (auto it = shared.find(si); it != shared.end()) {
                        Formula g = it->second.first;
                        g.offset(rowNum - it->second.second.row, cell.col - it->second.second.col);
                        formula = g;
                    }
                } else if (*f.child_value()) {
                    formula = Formula(f.child_value());
                }
                // Formula cells keep only the formula; the cached v value is discarded, which is
                // why save writes no values for them and asks for a full recalculation on load.
                if (formula) {
                    cell.type = CellType::Formula;
                    s.formulas.push_back(std::move(*formula));
                    cell.formula = static_cast<int32_t>(s.formulas.size() - 1);
                    row.cells.push_back(cell);
                    continue;
                }
            }
            const char* v = c.child_value(vName.c_str());
            // t="s" indexes the file's shared strings through sst. An index out of range, or an
            // empty v read as 0 by atoi with no strings, leaves the cell Empty but keeps it with
            // its style.
            if (t == "s") {
                const unsigned idx = static_cast<unsigned>(std::atoi(v));
                if (idx < sst.size()) {
                    cell.type = CellType::Text;
                    cell.str = sst[idx];
                }
            } else if (t == "inlineStr") {
                bool rich = false;
                std::string text = stringItemText(c.child(isName.c_str()), ns, &rich);
                cell.type = CellType::Text;
                cell.str = rich ? wb.strings.addRich(std::move(text)) : wb.strings.add(text);
            } else if (t == "str") {
                cell.type = CellType::Text;
                cell.str = wb.strings.add(decodeEscapes(v));
            } else if (t == "b") {
                if (*v) {
                    cell.type = CellType::Bool;
                    cell.num = std::atoi(v) ? 1 : 0;
                }
            } else if (t == "e") {
                // The error code text, e.g. "#DIV/0!", is stored in the string table and written
                // back through cell.str.
                cell.type = CellType::Error;
                cell.str = wb.strings.add(v);
            } else if (*v) {
                cell.type = CellType::Number;
                cell.num = std::strtod(v, nullptr);
            }
            row.cells.push_back(cell);
        }
        // Cells are put in column order because explicit r attributes may be out of order, and
        // writeSheetData emits them in vector order.
        std::sort(row.cells.begin(), row.cells.end(), [](const Cell& a, const Cell& b) { return a.col < b.col; });
    }
}

// to_chars without a precision gives the shortest form that reads back to the same double; 32
// bytes is more than that form needs.
void appendNumber(std::string& out, double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// 24 bytes covers the 20 characters of the most negative long long.
void appendInt(std::string& out, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Maps a lower-case file extension to an image content type, or null, in which case save adds no
// Default entry for it.
const char* mediaContentType(const std::string& ext)
{
    if (ext == "png") return "image/png";
    if (ext == "jpeg" || ext == "jpg") return "image/jpeg";
    if (ext == "gif") return "image/gif";
    if (ext == "bmp") return "image/bmp";
    if (ext == "emf") return "image/x-emf";
    if (ext == "wmf") return "image/x-wmf";
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- XML helpers

void appendEscaped(std::string& out, std::string_view s, bool attribute)
{
    // Plain runs go in one append; only the characters that need it are looked at one by one.
    size_t plain = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Characters needing attention are &, <, >, every control character below 0x20, and the
        // double quote only inside attributes.
        const bool special = c == '&' || c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x20 ||
                             (attribute && c == '"');
        if (!special)
            continue;
        // Flushes the plain run before the special character; plain then points just past it.
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) out += "&quot;";
            else out.push_back(c);
            break;
        // Inside attributes a literal newline would be normalized to a space by XML parsers, so it
        // becomes a character reference; in element text it stays as is.
        case '\n':
            if (attribute) out += "&#10;";
            else out.push_back(c);
            break;
        // In element text a carriage return becomes the workbook escape _x000D_, which
        // decodeEscapes turns back into the character on load.
        case '\r': out += attribute ? "&#13;" : "_x000D_"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                // Not allowed in XML: the workbook escape.
                char buf[8];
                // Any other control character, e.g. 0x01, becomes "_x0001_"; the 8-byte buffer
                // holds the seven characters and the terminator.
                std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(c));
                out += buf;
            } else {
                out.push_back(c);
            }
        }
    }
    // Appends whatever plain run follows the last special character, or the whole input if there
    // was none.
    out.append(s.data() + plain, s.size() - plain);
}

// Serializes a document without indentation, with Decl in front in place of pugixml's own
// declaration.
std::string documentXml(const pugi::xml_document& doc)
{
    struct W : pugi::xml_writer {
        std::string s;
        void write(const void* d, size_t z) override { s.append(static_cast<const char*>(d), z); }
    } w;
    w.s = Decl;
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return w.s;
}

// Returns the part after the first colon, or the whole name when there is none.
std::string localName(const char* name)
{
    const char* c = std::strchr(name, ':');
    return c ? std::string(c + 1) : std::string(name);
}

// Always creates a new element named qname. It goes before the first existing element child whose
// rank in order is higher, or at the end; names not in the list rank after all known ones.
// Inserting "cols" into sheetViews, sheetFormatPr, pageMargins puts it before pageMargins. Because
// it never reuses an existing element, save relies on load having removed the originals.
pugi::xml_node insertInOrder(pugi::xml_node parent, const std::string& qname,
                             const std::vector<std::string_view>& order)
{
    const std::string local = localName(qname.c_str());
    const auto rank = [&](const std::string& l) {
        auto it = std::find(order.begin(), order.end(), l);
        return it == order.end() ? order.size() : static_cast<size_t>(it - order.begin());
    };
    const size_t mine = rank(local);
    for (pugi::xml_node c : parent.children()) {
        if (c.type() != pugi::node_element)
            continue;
        if (rank(localName(c.name())) > mine)
            return parent.insert_child_before(qname.c_str(), c);
    }
    return parent.append_child(qname.c_str());
}

// Returns the directory with its trailing slash: "xl/workbook.xml" gives "xl/", and a top-level
// part gives "".
std::string partDir(const std::string& part)
{
    const size_t s = part.rfind('/');
    return s == std::string::npos ? std::string() : part.substr(0, s + 1);
}

// Resolves a relationship target against the directory of the base part, or from the package root
// when it starts with '/'. It drops "." and empty segments, applies "..", and returns a path
// without a leading slash. E.g. base "xl/worksheets/sheet1.xml" and target
// "../drawings/drawing1.xml" give "xl/drawings/drawing1.xml"; a ".." above the root is ignored.
std::string resolveTarget(const std::string& base, const std::string& target)
{
    std::string path = target.rfind('/', 0) == 0 ? target.substr(1) : partDir(base) + target;
    std::vector<std::string> parts;
    size_t i = 0;
    // The <= makes the segment after the last slash be processed too; find then returns npos and j
    // becomes the path length.
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        const std::string seg = path.substr(i, j - i);
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

// Builds the rels part name that belongs to a part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
std::string relsPathOf(const std::string& part)
{
    return partDir(part) + "_rels/" + part.substr(partDir(part).size()) + ".rels";
}

// An unparsable rels part yields an empty list; only children whose local name is Relationship are
// read, with absent attributes coming back empty.
std::vector<Rel> readRels(const std::string& xml)
{
    std::vector<Rel> out;
    pugi::xml_document d;
    if (!d.load_buffer(xml.data(), xml.size()))
        return out;
    for (pugi::xml_node r : d.document_element().children()) {
        if (localName(r.name()) != "Relationship")
            continue;
        out.push_back({r.attribute("Id").value(), r.attribute("Type").value(), r.attribute("Target").value(),
                       r.attribute("TargetMode").value()});
    }
    return out;
}

// Internal targets are held as package-root paths after resolveTarget, so they are written back
// absolute with a leading slash; external targets are written verbatim with TargetMode.
std::string writeRels(const std::vector<Rel>& rels, const std::string& basePart)
{
    std::string s = std::string(Decl) + "<Relationships xmlns=\"" + PkgRelNs + "\">";
    const std::string dir = partDir(basePart);
    for (const Rel& r : rels) {
        s += "<Relationship Id=\"";
        appendEscaped(s, r.id, true);
        s += "\" Type=\"";
        appendEscaped(s, r.type, true);
        s += "\" Target=\"";
        if (r.mode == "External") {
            appendEscaped(s, r.target, true);
            s += "\" TargetMode=\"External";
        } else {
            appendEscaped(s, "/" + r.target, true);
        }
        s += "\"/>";
    }
    (void)dir;
    return s + "</Relationships>";
}

// ---------------------------------------------------------------- pictures

PictureType pictureTypeOf(const std::string& b)
{
    auto starts = [&](const char* magic, size_t n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; };
    if (starts("\x89PNG\r\n\x1a\n", 8)) return PictureType::Png;
    if (starts("\xFF\xD8\xFF", 3)) return PictureType::Jpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return PictureType::Gif;
    if (starts("BM", 2) && b.size() > 26) return PictureType::Bmp;
    if (starts("\x01\x00\x00\x00", 4) && b.size() > 44 && std::memcmp(b.data() + 40, " EMF", 4) == 0)
        return PictureType::Emf;
    if (starts("\xD7\xCD\xC6\x9A", 4) || starts("\x01\x00\x09\x00", 4) || starts("\x02\x00\x09\x00", 4))
        return PictureType::Wmf;
    return PictureType::Unknown;
}

// Returns the file extension with its leading dot, or an empty string for Unknown.
QString pictureExtension(PictureType t)
{
    switch (t) {
    case PictureType::Png: return QStringLiteral(".png");
    case PictureType::Jpeg: return QStringLiteral(".jpeg");
    case PictureType::Gif: return QStringLiteral(".gif");
    case PictureType::Bmp: return QStringLiteral(".bmp");
    case PictureType::Emf: return QStringLiteral(".emf");
    case PictureType::Wmf: return QStringLiteral(".wmf");
    case PictureType::Unknown: break;
    }
    return {};
}

// Accepts the extension with or without a dot, in any case and with surrounding spaces, including
// the aliases jpg, jpe and dib.
PictureType pictureTypeForExtension(const QString& extension)
{
    QString e = extension.trimmed().toLower();
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    if (e == QLatin1String("png")) return PictureType::Png;
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg") || e == QLatin1String("jpe")) return PictureType::Jpeg;
    if (e == QLatin1String("gif")) return PictureType::Gif;
    if (e == QLatin1String("bmp") || e == QLatin1String("dib")) return PictureType::Bmp;
    if (e == QLatin1String("emf")) return PictureType::Emf;
    if (e == QLatin1String("wmf")) return PictureType::Wmf;
    return PictureType::Unknown;
}

// ---------------------------------------------------------------- load

bool Workbook::Impl::load(std::string* error)
{
    // take moves a part out of parts and erases it. Whatever is still in parts when load finishes
    // is written back unchanged by save, while every taken part must be regenerated there.
    auto take = [&](const std::string& path, std::string& out) {
        auto it = parts.find(path);
        if (it == parts.end())
            return false;
        out = std::move(it->second);
        parts.erase(it);
        return true;
    };
    std::string xml;
    // The content types part is the one thing required before anything else is read.
    if (!take("[Content_Types].xml", xml)) {
        *error = "not a workbook (no content types)";
        return false;
    }
    {
        pugi::xml_document d;
        // The parse result is not checked; an unreadable content types part leaves defaults and
        // overrides empty.
        d.load_buffer(xml.data(), xml.size());
        for (pugi::xml_node n : d.document_element().children()) {
            const std::string l = localName(n.name());
            // Default entries are keyed by lower-case extension, the same form save uses when
            // adding image types.
            if (l == "Default")
                defaults[QString::fromUtf8(n.attribute("Extension").value()).toLower().toStdString()] =
                    n.attribute("ContentType").value();
            else if (l == "Override") {
                // Part names are absolute; anything else names no part.
                const std::string part = n.attribute("PartName").value();
                if (part.size() > 1 && part[0] == '/')
                    overrides[part] = n.attribute("ContentType").value();
            }
        }
    }
    // The root rels part is only read, not taken, so it stays in parts and is written back as
    // loaded; if several officeDocument relationships exist, the last one sets wbPath.
    if (parts.count("_rels/.rels"))
        for (const Rel& r : readRels(parts["_rels/.rels"]))
            if (r.type == RelOffice)
                wbPath = resolveTarget("", r.target);
    if (!take(wbPath, xml) || !wbDoc.load_buffer(xml.data(), xml.size())) {
        *error = "not a workbook (no workbook part)";
        return false;
    }
    std::string relsXml;
    // A missing workbook rels part leaves relsXml empty, and readRels then returns no
    // relationships.
    take(relsPathOf(wbPath), relsXml);
    std::map<std::string, Rel> byId;
    // Internal targets are turned into package paths so they can be looked up directly as keys of
    // parts.
    for (Rel r : readRels(relsXml)) {
        if (r.mode != "External")
            r.target = resolveTarget(wbPath, r.target);
        byId[r.id] = r;
    }
    pugi::xml_node root = wbDoc.document_element();
    wbNs = prefixOf(root);
    std::string sstXml, stylesXml;
    // Styles and shared strings are taken for regeneration, and the calc chain part is discarded
    // without being written back. Worksheet relationships are rebuilt per sheet, and any other
    // relationship is kept in wbRels to be written out again.
    for (auto& [id, r] : byId) {
        if (r.type == RelStyles) take(r.target, stylesXml);
        else if (r.type == RelStrings) take(r.target, sstXml);
        else if (r.type == RelCalc) parts.erase(r.target);
        else if (r.type != RelSheet) wbRels.push_back(r);
    }
    // A workbook without a styles part gets the blank style sheet, so styles.load always has
    // something to parse.
    if (stylesXml.empty())
        stylesXml = Styles::blankXml();
    if (!styles.load(stylesXml, error))
        return false;
    std::vector<uint32_t> sst;
    if (!sstXml.empty()) {
        pugi::xml_document d;
        // parse_ws_pcdata keeps whitespace-only text nodes, so a shared string made only of spaces
        // survives the round trip.
        d.load_buffer(sstXml.data(), sstXml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        const std::string ns = prefixOf(d.document_element());
        const std::string siName = ns + "si";
        for (pugi::xml_node si : d.document_element().children(siName.c_str())) {
            bool rich = false;
            std::string t = stringItemText(si, ns, &rich);
            // sst maps each position in the file's shared string table to an index in the workbook
            // string table, storing rich and plain items differently.
            sst.push_back(rich ? strings.addRich(std::move(t)) : strings.add(t));
        }
    }
    pugi::xml_node sheetsNode = root.child((wbNs + "sheets").c_str());
    // Every sheet element must resolve to a worksheet relationship; any other kind, or an id with
    // no relationship, aborts the whole load with an error.
    for (pugi::xml_node sn : sheetsNode.children()) {
        if (sn.type() != pugi::node_element)
            continue;
        auto it = byId.find(relAttr(sn));
        if (it == byId.end() || it->second.type != RelSheet) {
            *error = "unsupported sheet kind in workbook";
            return false;
        }
        auto s = std::make_unique<SheetData>();
        s->name = sn.attribute("name").value();
        s->state = sn.attribute("state").value();
        s->sheetId = sn.attribute("sheetId").as_int();
        const std::string path = it->second.target;
        std::string sx;
        // A missing or unparsable sheet part aborts the load and names the path in the error.
        if (!take(path, sx) ||
            !s->doc.load_buffer(sx.data(), sx.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
            *error = "sheet part missing or damaged: " + path;
            return false;
        }
        // Its override is dropped because save writes the sheet under a new part name with its own
        // override.
        overrides.erase("/" + path);
        pugi::xml_node sr = s->doc.document_element();
        s->ns = prefixOf(sr);
        loadSheetData(*s, sr.child((s->ns + "sheetData").c_str()), sst, *this);
        for (pugi::xml_node col : sr.child((s->ns + "cols").c_str()).children()) {
            if (col.type() != pugi::node_element)
                continue;
            // min is at least 1, max is capped at MaxCols and defaults to min; a range whose max
            // is below min assigns nothing.
            const int mn = std::max(1, col.attribute("min").as_int(1));
            const int mx = std::min(MaxCols, col.attribute("max").as_int(mn));
            ColInfo ci;
            if (col.attribute("width") && (col.attribute("customWidth").as_bool() || true))
                ci.width = col.attribute("width").as_double(-1);
            if (col.attribute("style")) {
                ci.hasStyle = true;
                ci.style = col.attribute("style").as_uint();
            }
            ci.hidden = col.attribute("hidden").as_bool();
            // Grows cols to max and gives every column in the range a copy of the same ColInfo; a
            // later col element overwrites overlapping columns.
            if (static_cast<int>(s->cols.size()) < mx)
                s->cols.resize(static_cast<size_t>(mx));
            for (int c = mn; c <= mx; ++c)
                s->cols[static_cast<size_t>(c - 1)] = ci;
        }
        // A merge whose ref cannot be parsed is skipped.
        for (pugi::xml_node m : sr.child((s->ns + "mergeCells").c_str()).children())
            if (auto r = parseRange(std::string_view(m.attribute("ref").value())))
                s->merges.push_back(*r);
        std::string srx;
        take(relsPathOf(path), srx);
        // Only the drawing that the sheet's drawing element points to is loaded into the model,
        // together with its rels; both parts are taken so save can write a fresh drawing. Every
        // other sheet relationship is kept in s->rels.
        std::string drawingId = relAttr(sr.child((s->ns + "drawing").c_str()));
        for (Rel r : readRels(srx)) {
            if (r.mode != "External")
                r.target = resolveTarget(path, r.target);
            if (r.type == RelDrawing && r.id == drawingId) {
                std::string dx;
                if (take(r.target, dx)) {
                    s->drawing = std::make_unique<pugi::xml_document>();
                    s->drawing->load_buffer(dx.data(), dx.size(), pugi::parse_default | pugi::parse_ws_pcdata);
                    std::string drx;
                    take(relsPathOf(r.target), drx);
                    for (Rel dr : readRels(drx)) {
                        if (dr.mode != "External")
                            dr.target = resolveTarget(r.target, dr.target);
                        s->drawingRels.push_back(dr);
                    }
                }
                // The drawing's override is dropped even when its part was missing, because save
                // writes drawings under its own names.
                overrides.erase("/" + r.target);
                continue;
            }
            s->rels.push_back(r);
        }
        // These elements are owned by the model from here on; save re-inserts each from the model,
        // while the rest of the sheet XML is written back as loaded.
        for (const char* n : {"sheetData", "cols", "mergeCells", "dimension", "drawing"})
            sr.remove_child((s->ns + n).c_str());
        sheets.push_back(std::move(s));
    }
    if (sheets.empty()) {
        *error = "workbook without sheets";
        return false;
    }
    // localSheetId becomes a pointer to the sheet so a name follows its sheet through reordering;
    // an index out of range leaves the name global. All other attributes are kept in their order,
    // and the element is removed because save rebuilds it.
    if (pugi::xml_node dn = root.child((wbNs + "definedNames").c_str())) {
        for (pugi::xml_node n : dn.children()) {
            if (n.type() != pugi::node_element)
                continue;
            DefinedName d;
            d.name = n.attribute("name").value();
            for (pugi::xml_attribute a : n.attributes()) {
                const std::string an = a.name();
                if (an == "localSheetId") {
                    const int i = a.as_int(-1);
                    if (i >= 0 && i < static_cast<int>(sheets.size()))
                        d.local = sheets[static_cast<size_t>(i)].get();
                } else if (an != "name") {
                    d.attrs.emplace_back(an, a.value());
                }
            }
            d.value = Formula(n.child_value());
            names.push_back(std::move(d));
        }
        root.remove_child(dn);
    }
    // The active sheet comes from the first book view; a missing or out-of-range activeTab falls
    // back to 0.
    active = root.child((wbNs + "bookViews").c_str()).first_child().attribute("activeTab").as_int(0);
    if (active < 0 || active >= static_cast<int>(sheets.size()))
        active = 0;
    // The sheets element is removed; save rebuilds it from the sheets vector in their current
    // order.
    root.remove_child(sheetsNode);
    // Overrides at these fixed paths and at the workbook's own path are dropped, because save
    // writes its own overrides for the parts it regenerates.
    for (const char* ct : {"/xl/styles.xml", "/xl/sharedStrings.xml", "/xl/calcChain.xml"})
        overrides.erase(ct);
    overrides.erase("/" + wbPath);
    // Overrides whose part is no longer in parts, because it was taken or never existed, are
    // dropped, so content types list only parts that will be written back as they are.
    for (auto it = overrides.begin(); it != overrides.end();)
        it = parts.count(it->first.substr(1)) ? std::next(it) : overrides.erase(it);
    return true;
}

// Linear search for the sheet's current position; -1 when the pointer is not in the list.
int Workbook::Impl::indexOf(const SheetData* s) const
{
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == s)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- save

namespace {

// Appends the rows of a sheet; text cells get their shared-string numbers here.
void writeSheetData(std::string& out, const SheetData& s, const Workbook::Impl& wb, std::vector<int64_t>& sstMap,
                    std::vector<uint32_t>& sstOrder)
{
    // The tag fragments are built once with the sheet's prefix so the row loop only appends
    // strings.
    const std::string& ns = s.ns;
    const std::string rowOpen = "<" + ns + "row r=\"", rowClose = "</" + ns + "row>";
    const std::string cOpen = "<" + ns + "c r=\"", cClose = "</" + ns + "c>";
    const std::string vOpen = "<" + ns + "v>", vClose = "</" + ns + "v>";
    const std::string fOpen = "<" + ns + "f>", fClose = "</" + ns + "f>";
    int64_t rowNum = 0;
    for (const Row& r : s.rows) {
        ++rowNum;
        // Rows with no cells and no custom height, style or hidden flag are left out; their number
        // is still counted, so later rows keep their positions.
        if (r.cells.empty() && r.height < 0 && !r.hasStyle && !r.hidden)
            continue;
        out += rowOpen;
        appendInt(out, rowNum);
        out += '"';
        if (r.hasStyle) {
            out += " s=\"";
            appendInt(out, r.style);
            out += "\" customFormat=\"1\"";
        }
        if (r.height >= 0) {
            out += " ht=\"";
            appendNumber(out, r.height);
            out += "\" customHeight=\"1\"";
        }
        if (r.hidden)
            out += " hidden=\"1\"";
        // A formatted row without cells is written as a self-closing element.
        if (r.cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        for (const Cell& c : r.cells) {
            out += cOpen;
            // The reference is column letters followed by the row, e.g. column 3 in row 7 gives
            // "C7".
            appendColumnName(out, c.col);
            appendInt(out, rowNum);
            out += '"';
            // Style 0 is left out as the default.
            if (c.style) {
                out += " s=\"";
                appendInt(out, c.style);
                out += '"';
            }
            switch (c.type) {
            // continue skips the closing tag, since "/>" already closed the element.
            case CellType::Empty: out += "/>"; continue;
            case CellType::Number:
                out += '>';
                out += vOpen;
                appendNumber(out, c.num);
                out += vClose;
                break;
            case CellType::Bool:
                out += " t=\"b\">";
                out += vOpen;
                out += c.num != 0 ? '1' : '0';
                out += vClose;
                break;
            case CellType::Error:
                out += " t=\"e\">";
                out += vOpen;
                // Error cells write their error text from the workbook string table, escaped.
                appendEscaped(out, wb.strings.strings[c.str]);
                out += vClose;
                break;
            case CellType::Text: {
                // sstMap maps a workbook string index to its position in the written table, with
                // -1 meaning not yet used. The first use takes the next position: texts with
                // indices 5, 2, 5 get 0, 1, 0. sstOrder records the indices so the table lists
                // only the strings in use.
                int64_t& m = sstMap[c.str];
                if (m < 0) {
                    m = static_cast<int64_t>(sstOrder.size());
                    sstOrder.push_back(c.str);
                }
                out += " t=\"s\">";
                out += vOpen;
                appendInt(out, m);
                out += vClose;
                break;
            }
            // Formulas are written without a cached value; save sets fullCalcOnLoad so they are
            // computed when the file is opened.
            case CellType::Formula:
                out += '>';
                out += fOpen;
                appendEscaped(out, s.formulas[static_cast<size_t>(c.formula)].text());
                out += fClose;
                break;
            }
            out += cClose;
        }
        out += rowClose;
    }
}

// Builds a one-cell anchor at the picture's top-left cell, turning the 1-based row and column into
// 0-based. The size is converted to EMU at 12700 per point, rounded, so 72 pt gives 914400. The
// fragment declares its own namespaces so it parses on its own in append_buffer.
std::string pictureAnchor(const Picture& p, const std::string& rid, int id)
{
    const auto emu = [](double pt) { return std::to_string(static_cast<long long>(pt * 12700.0 + 0.5)); };
    const std::string cx = emu(p.widthPt), cy = emu(p.heightPt);
    return "<xdr:oneCellAnchor xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<xdr:from><xdr:col>" + std::to_string(p.col - 1) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
           std::to_string(p.row - 1) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
           "<xdr:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/>"
           "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"Picture " +
           std::to_string(id) + "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"0\"/></xdr:cNvPicPr></xdr:nvPicPr>"
           "<xdr:blipFill><a:blip r:embed=\"" + rid + "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
           "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm>"
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/>"
           "</xdr:oneCellAnchor>";
}

} // namespace

// Builds every regenerated part in out and works on copies of overrides and defaults, so those
// stay as loaded. wbDoc is changed during the save and the sheets and definedNames elements are
// taken out again at the end. Sheet ids assigned here are kept in the model.
bool Workbook::Impl::save(const std::string& path, bool asTemplate, std::string* error)
{
    std::map<std::string, std::string> out;  // regenerated parts
    std::map<std::string, std::string> ovr = overrides;
    std::map<std::string, std::string> defs = defaults;
    // Defaults for rels and xml are always present, because every regenerated part uses one of
    // these extensions.
    defs["rels"] = CtRels;
    defs["xml"] = "application/xml";

    // One slot per workbook string, all -1 until writeSheetData first meets that string.
    std::vector<int64_t> sstMap(strings.strings.size(), -1);
    std::vector<uint32_t> sstOrder;
    std::vector<Rel> bookRels = wbRels;
    const std::string bookDir = partDir(wbPath);
    pugi::xml_node root = wbDoc.document_element();
    // relPrefix may add an xmlns declaration to the workbook root; that declaration stays in wbDoc
    // after the save.
    const std::string rp = relPrefix(root);
    // A new sheets element in schema position; load removed the original, so only one exists.
    pugi::xml_node sheetsNode = insertInOrder(root, wbNs + "sheets", BookOrder);
    // Sheets without a positive id get the next number above the highest, e.g. ids 1, 3, 0 give
    // the third sheet 4.
    int maxId = 0;
    for (const auto& s : sheets)
        maxId = std::max(maxId, s->sheetId);
    int drawingNo = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SheetData& s = *sheets[i];
        if (s.sheetId <= 0)
            s.sheetId = ++maxId;
        // Parts are named by position, so sheet i+1 is always written to sheetN.xml with
        // relationship id rIdK7sN regardless of its loaded part name.
        const std::string part = bookDir + "worksheets/sheet" + std::to_string(i + 1) + ".xml";
        const std::string rid = "rIdK7s" + std::to_string(i + 1);
        bookRels.push_back({rid, RelSheet, part, {}});
        ovr["/" + part] = CtSheet;
        pugi::xml_node sn = sheetsNode.append_child((wbNs + "sheet").c_str());
        sn.append_attribute("name") = s.name.c_str();
        sn.append_attribute("sheetId") = s.sheetId;
        if (!s.state.empty())
            sn.append_attribute("state") = s.state.c_str();
        sn.append_attribute((rp + ":id").c_str()) = rid.c_str();

        // The sheet XML: model parts put back in their places.
        pugi::xml_document doc;
        // Works on a copy of the kept sheet XML, so the inserted elements never accumulate in the
        // model across repeated saves.
        doc.reset(s.doc);
        pugi::xml_node sr = doc.document_element();
        const std::string& ns = s.ns;
        // The dimension spans A1 to the last row with cells and the largest last-cell column of
        // any row, e.g. cells reaching D in row 10 give "A1:D10"; a sheet without cells gets "A1".
        int lastRow = 0, lastCol = 0;
        for (size_t r = 0; r < s.rows.size(); ++r)
            if (!s.rows[r].cells.empty()) {
                lastRow = static_cast<int>(r + 1);
                lastCol = std::max(lastCol, s.rows[r].cells.back().col);
            }
        insertInOrder(sr, ns + "dimension", SheetOrder).append_attribute("ref") =
            (lastRow ? rangeName({1, 1, lastRow, std::max(1, lastCol)}) : std::string("A1")).c_str();
        // tabSelected is cleared on every view and set only in the views of the active sheet.
        for (pugi::xml_node v : sr.child((ns + "sheetViews").c_str()).children()) {
            v.remove_attribute("tabSelected");
            if (static_cast<int>(i) == active)
                v.prepend_attribute("tabSelected") = "1";
        }
        // Runs of equal consecutive ColInfo values become one col element with min and max, e.g.
        // columns 2 to 4 with the same width give min=2 max=4. Runs with no width, style or hidden
        // flag are skipped, and the cols element is removed if nothing was written.
        if (!s.cols.empty()) {
            pugi::xml_node cols = insertInOrder(sr, ns + "cols", SheetOrder);
            size_t c = 0;
            while (c < s.cols.size()) {
                size_t e = c;
                while (e + 1 < s.cols.size() && s.cols[e + 1] == s.cols[c])
                    ++e;
                const ColInfo& ci = s.cols[c];
                if (ci.width >= 0 || ci.hasStyle || ci.hidden) {
                    pugi::xml_node n = cols.append_child((ns + "col").c_str());
                    n.append_attribute("min") = static_cast<unsigned>(c + 1);
                    n.append_attribute("max") = static_cast<unsigned>(e + 1);
                    // Without a width the column keeps the sheet's default.
                    n.append_attribute("width") = ci.width >= 0 ? ci.width : 9.140625;
                    if (ci.hasStyle) n.append_attribute("style") = ci.style;
                    if (ci.hidden) n.append_attribute("hidden") = "1";
                    if (ci.width >= 0) n.append_attribute("customWidth") = "1";
                }
                c = e + 1;
            }
            if (!cols.first_child())
                sr.remove_child(cols);
        }
        // sheetData gets only a placeholder comment; the rows are spliced in as text after
        // serialization rather than built as DOM nodes.
        pugi::xml_node sd = insertInOrder(sr, ns + "sheetData", SheetOrder);
        sd.append_child(pugi::node_comment).set_value("k7sheetdata");
        if (!s.merges.empty()) {
            pugi::xml_node mc = insertInOrder(sr, ns + "mergeCells", SheetOrder);
            mc.append_attribute("count") = static_cast<unsigned>(s.merges.size());
            for (const Range& m : s.merges)
                mc.append_child((ns + "mergeCell").c_str()).append_attribute("ref") = rangeName(m).c_str();
        }
        // A copy, so the drawing relationship added below does not stay in the model.
        std::vector<Rel> sheetRels = s.rels;
        // A drawing part is written when the sheet had one or has pictures. The loaded drawing is
        // copied, otherwise an empty drawing root is used, and drawing numbers count up across all
        // sheets.
        if (s.drawing || !s.pictures.empty()) {
            const std::string dpart = bookDir + "drawings/drawing" + std::to_string(++drawingNo) + ".xml";
            pugi::xml_document d;
            if (s.drawing) {
                d.reset(*s.drawing);
            } else {
                const std::string blank =
                    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>";
                d.load_buffer(blank.data(), blank.size());
            }
            std::vector<Rel> drels = s.drawingRels;
            // Picture ids start at 1001, because pid is incremented before use, and their
            // relationship ids are rIdK7p1, rIdK7p2 and so on.
            int pid = 1000;
            for (size_t p = 0; p < s.pictures.size(); ++p) {
                const std::string prid = "rIdK7p" + std::to_string(p + 1);
                drels.push_back({prid, RelImage, s.pictures[p].media, {}});
                const std::string a = pictureAnchor(s.pictures[p], prid, ++pid);
                d.document_element().append_buffer(a.data(), a.size());
            }
            out[dpart] = documentXml(d);
            out[relsPathOf(dpart)] = writeRels(drels, dpart);
            ovr["/" + dpart] = CtDrawing;
            // The sheet links its drawing through the fixed id rIdK7d, with the relationships
            // prefix that relPrefix finds or declares on the sheet root.
            sheetRels.push_back({"rIdK7d", RelDrawing, dpart, {}});
            const std::string srp = relPrefix(sr);
            insertInOrder(sr, ns + "drawing", SheetOrder).append_attribute((srp + ":id").c_str()) = "rIdK7d";
        }
        // A sheet rels part is written only when there are relationships to list.
        if (!sheetRels.empty())
            out[relsPathOf(part)] = writeRels(sheetRels, part);
        // The serialized frame is split at the placeholder comment and the rows are written
        // between the two halves.
        const std::string frame = documentXml(doc);
        const std::string marker = "<!--k7sheetdata-->";
        const size_t at = frame.find(marker);
        size_t cells = 0;
        for (const Row& r : s.rows)
            cells += r.cells.size();
        std::string xml;
        // Reserves an estimate of 32 bytes per row and 40 per cell on top of the frame.
        xml.reserve(frame.size() + s.rows.size() * 32 + cells * 40);
        xml.append(frame, 0, at);
        // sstMap and sstOrder are shared by all sheets, so shared string numbers are workbook-wide
        // and follow first use in sheet order.
        writeSheetData(xml, s, *this, sstMap, sstOrder);
        xml.append(frame, at + marker.size(), std::string::npos);
        out[part] = std::move(xml);
    }
    // Defined names.
    if (!names.empty()) {
        // Defined names are rebuilt; localSheetId is the current position of the sheet the name
        // points to.
        pugi::xml_node dn = insertInOrder(root, wbNs + "definedNames", BookOrder);
        for (const DefinedName& n : names) {
            pugi::xml_node e = dn.append_child((wbNs + "definedName").c_str());
            e.append_attribute("name") = n.name.c_str();
            if (n.local)
                e.append_attribute("localSheetId") = indexOf(n.local);
            for (const auto& [a, v] : n.attrs)
                e.append_attribute(a.c_str()) = v.c_str();
            e.text().set(n.value.text().c_str());
        }
    }
    // A book view is created if missing, and each view gets the current active index in place of
    // its old activeTab and firstSheet.
    pugi::xml_node views = root.child((wbNs + "bookViews").c_str());
    if (!views) {
        views = insertInOrder(root, wbNs + "bookViews", BookOrder);
        views.append_child((wbNs + "workbookView").c_str());
    }
    for (pugi::xml_node v : views.children()) {
        v.remove_attribute("activeTab");
        v.remove_attribute("firstSheet");
        v.append_attribute("activeTab") = active;
    }
    pugi::xml_node calc = root.child((wbNs + "calcPr").c_str());
    if (!calc)
        calc = insertInOrder(root, wbNs + "calcPr", BookOrder);
    // fullCalcOnLoad is set because formula cells were written without values.
    calc.remove_attribute("fullCalcOnLoad");
    calc.append_attribute("fullCalcOnLoad") = "1";

    // Shared strings in order of first use.
    {
        // count and uniqueCount are both the number of distinct strings used, since each appears
        // once in the table.
        std::string s = std::string(Decl) + "<sst xmlns=\"" + MainNs + "\" count=\"" +
                        std::to_string(sstOrder.size()) + "\" uniqueCount=\"" + std::to_string(sstOrder.size()) +
                        "\">";
        // Reserves the text size plus 48 bytes of markup per item.
        size_t bytes = s.size() + 16;
        for (uint32_t idx : sstOrder)
            bytes += strings.strings[idx].size() + 48;
        s.reserve(bytes);
        for (uint32_t idx : sstOrder) {
            const std::string& t = strings.strings[idx];
            // Rich items are already serialized XML from load and go in without escaping.
            if (strings.rich[idx]) {
                s += "<si>";
                s += t;
                s += "</si>";
                continue;
            }
            // xml:space="preserve" is set when the text starts or ends with a space or tab, or
            // contains a newline, so readers keep that whitespace.
            const bool keep = !t.empty() && (t.front() == ' ' || t.back() == ' ' || t.find('\n') != std::string::npos ||
                                             t.front() == '\t' || t.back() == '\t');
            s += keep ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            appendEscaped(s, t);
            s += "</t></si>";
        }
        s += "</sst>";
        // The shared strings part is written even when no text cell exists.
        const std::string part = bookDir + "sharedStrings.xml";
        out[part] = std::move(s);
        ovr["/" + part] = CtStrings;
        bookRels.push_back({"rIdK7str", RelStrings, part, {}});
    }
    {
        const std::string part = bookDir + "styles.xml";
        out[part] = styles.save();
        ovr["/" + part] = CtStyles;
        bookRels.push_back({"rIdK7sty", RelStyles, part, {}});
    }
    // The workbook rels now list the kept relationships plus the new sheet, strings and styles
    // ones.
    out[relsPathOf(wbPath)] = writeRels(bookRels, wbPath);
    out[wbPath] = documentXml(wbDoc);
    // The main part's content type marks the file as a template or a workbook, depending on
    // asTemplate.
    ovr["/" + wbPath] = asTemplate ? CtTemplate : CtBook;
    // Put the workbook document back as loaded.
    root.remove_child(sheetsNode);
    root.remove_child((wbNs + "definedNames").c_str());

    // Leftover parts whose extension has no Default and which have no override get an image
    // content type when their extension is one mediaContentType knows.
    for (const auto& [p, data] : parts) {
        const size_t dot = p.rfind('.');
        if (dot != std::string::npos) {
            const std::string ext = QString::fromStdString(p.substr(dot + 1)).toLower().toStdString();
            if (!defs.count(ext) && !ovr.count("/" + p))
                if (const char* ct = mediaContentType(ext))
                    defs[ext] = ct;
        }
    }
    // Defaults come first, then overrides, each in the sorted order of its map.
    std::string ct = std::string(Decl) +
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    for (const auto& [e, t] : defs) {
        ct += "<Default Extension=\"";
        appendEscaped(ct, e, true);
        ct += "\" ContentType=\"";
        appendEscaped(ct, t, true);
        ct += "\"/>";
    }
    for (const auto& [p, t] : ovr) {
        ct += "<Override PartName=\"";
        appendEscaped(ct, p, true);
        ct += "\" ContentType=\"";
        appendEscaped(ct, t, true);
        ct += "\"/>";
    }
    ct += "</Types>";

    // The content types part comes first, then the regenerated parts, then leftover parts that
    // were not regenerated; the entries point into ct, out and parts, which all live until
    // writeAll returns.
    std::vector<std::pair<std::string, const std::string*>> entries;
    entries.emplace_back("[Content_Types].xml", &ct);
    for (const auto& [p, d] : out)
        entries.emplace_back(p, &d);
    for (const auto& [p, d] : parts)
        if (!out.count(p))
            entries.emplace_back(p, &d);
    return zip::writeAll(path, entries, error, compressionLevel);
}

// ---------------------------------------------------------------- Workbook

namespace {

// Compares without regard to case; except skips one sheet so a sheet can keep its own name or
// change its case.
bool nameTaken(const Workbook::Impl& d, const QString& name, const SheetData* except)
{
    for (const auto& s : d.sheets)
        if (s.get() != except && QString::fromStdString(s->name).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A name must be 1 to 31 characters long, contain none of []:*?/\, and neither start nor end with
// an apostrophe.
bool validSheetName(const QString& name)
{
    static const QString bad = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (QChar c : name)
        if (bad.contains(c))
            return false;
    return true;
}

// The spreadsheet refuses some names: a name it would refuse, or one already
// there, becomes a usable one.
std::string usableSheetName(const Workbook::Impl& d, QString name)
{
    static const QString bad = QStringLiteral("[]:*?/\\");
    // Forbidden characters become underscores and apostrophes are stripped from both ends before
    // the name is cut to 31 characters, e.g. "a/b'" becomes "a_b".
    for (QChar& c : name)
        if (bad.contains(c))
            c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    name = name.left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    QString candidate = name;
    // A name already taken gets " (2)", " (3)" and so on, with the base cut so the result stays
    // within 31 characters, e.g. "Data" becomes "Data (2)".
    for (int n = 2; nameTaken(d, candidate, nullptr); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = name.left(31 - suffix.size()) + suffix;
    }
    return candidate.toStdString();
}

} // namespace

// The Impl holds all state and is owned by this object.
Workbook::Workbook() : d(std::make_unique<Impl>()) {}
Workbook::~Workbook() = default;

// Builds a minimal package: root rels pointing at xl/workbook.xml, a workbook with one book view,
// the blank styles and one sheet called "Sheet1". The sheets element is removed because save
// inserts its own, and content types are produced by save.
std::unique_ptr<Workbook> Workbook::blank()
{
    auto wb = std::unique_ptr<Workbook>(new Workbook);
    Impl& i = *wb->d;
    i.parts["_rels/.rels"] = std::string(Decl) + "<Relationships xmlns=\"" + PkgRelNs +
                             "\"><Relationship Id=\"rId1\" Type=\"" + RelOffice +
                             "\" Target=\"xl/workbook.xml\"/></Relationships>";
    const std::string wbXml = std::string("<workbook xmlns=\"") + MainNs + "\" xmlns:r=\"" + RelNs +
                              "\"><bookViews><workbookView/></bookViews><sheets/></workbook>";
    i.wbDoc.load_buffer(wbXml.data(), wbXml.size());
    i.wbDoc.document_element().remove_child("sheets");
    std::string err;
    i.styles.load(Styles::blankXml(), &err);
    wb->addSheet(QStringLiteral("Sheet1"));
    return wb;
}

// Reads all zip entries into parts, then runs load; an exception from either becomes an error
// message, and an empty message falls back to "damaged workbook".
std::unique_ptr<Workbook> Workbook::open(const QString& path, QString* error)
{
    auto wb = std::unique_ptr<Workbook>(new Workbook);
    std::string err;
    bool ok = false;
    // A damaged file is a refusal, not the end of the program.
    try {
        ok = zip::readAll(QFile::encodeName(path).toStdString(), wb->d->parts, &err) && wb->d->load(&err);
    } catch (const std::exception& e) {
        err = std::string("damaged workbook: ") + e.what();
    }
    if (!ok) {
        if (error)
            *error = QString::fromStdString(err.empty() ? std::string("damaged workbook") : err);
        return nullptr;
    }
    // The canonical path is stored so save can refuse to write over the file it was opened from.
    wb->d->sourcePath = QFileInfo(path).canonicalFilePath().toStdString();
    return wb;
}

int Workbook::sheetCount() const { return static_cast<int>(d->sheets.size()); }

// at() throws std::out_of_range for an index outside the list.
Worksheet Workbook::sheet(int index) { return Worksheet(this, d->sheets.at(static_cast<size_t>(index)).get()); }

// Returns the first sheet whose name matches regardless of case.
std::optional<Worksheet> Workbook::sheet(const QString& name)
{
    const std::string n = name.toStdString();
    for (auto& s : d->sheets)
        if (QString::fromStdString(s->name).compare(name, Qt::CaseInsensitive) == 0)
            return Worksheet(this, s.get());
    (void)n;
    return std::nullopt;
}

// Appends a sheet at the end with a minimal worksheet document; the name is made usable, and a
// sheet id is assigned when the workbook is saved.
Worksheet Workbook::addSheet(const QString& name)
{
    auto s = std::make_unique<SheetData>();
    s->name = usableSheetName(*d, name);
    const std::string xml = std::string("<worksheet xmlns=\"") + MainNs + "\" xmlns:r=\"" + RelNs +
                            "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
                            "<sheetFormatPr defaultRowHeight=\"15\"/>"
                            "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                            "footer=\"0.3\"/></worksheet>";
    s->doc.load_buffer(xml.data(), xml.size());
    d->sheets.push_back(std::move(s));
    return Worksheet(this, d->sheets.back().get());
}

// Deep-copies the source's XML, cells, columns, merges, formulas, relationships, drawing and
// pictures. The copy goes right after the source when position is negative, otherwise at position
// clamped to the end. Its sheet id is not copied, so save assigns a new one.
Worksheet Workbook::copySheet(int index, const QString& newName, int position)
{
    const SheetData& src = *d->sheets.at(static_cast<size_t>(index));
    auto s = std::make_unique<SheetData>();
    s->name = usableSheetName(*d, newName);
    s->doc.reset(src.doc);
    s->ns = src.ns;
    s->rows = src.rows;
    s->cols = src.cols;
    s->merges = src.merges;
    s->formulas = src.formulas;
    s->rels = src.rels;
    if (src.drawing) {
        s->drawing = std::make_unique<pugi::xml_document>();
        s->drawing->reset(*src.drawing);
    }
    s->drawingRels = src.drawingRels;
    s->pictures = src.pictures;
    // The raw pointer is taken before the unique_ptr is moved into the vector.
    SheetData* raw = s.get();
    const size_t at = position < 0 ? static_cast<size_t>(index + 1)
                                   : std::min(static_cast<size_t>(position), d->sheets.size());
    d->sheets.insert(d->sheets.begin() + static_cast<long>(at), std::move(s));
    // Names local to the sheet come along and point at the copy.
    std::vector<DefinedName> extra;
    // Copies are collected first and appended afterwards, because pushing into names while
    // iterating over it could invalidate the loop.
    for (const DefinedName& n : d->names)
        if (n.local == &src) {
            DefinedName c = n;
            c.local = raw;
            c.value.renameSheet(src.name, raw->name);
            extra.push_back(std::move(c));
        }
    for (auto& n : extra)
        d->names.push_back(std::move(n));
    // Inserting at or before the active sheet moves the index up by one, so the same sheet stays
    // active.
    if (d->active >= static_cast<int>(at))
        ++d->active;
    return Worksheet(this, raw);
}

// Unlike add and copy, a name that is invalid or used by another sheet is refused rather than
// adjusted. On success, references to the old name are renamed in every sheet's formulas and in
// all defined names.
bool Workbook::renameSheet(int index, const QString& newName)
{
    if (index < 0 || index >= sheetCount() || !validSheetName(newName) ||
        nameTaken(*d, newName, d->sheets[static_cast<size_t>(index)].get()))
        return false;
    SheetData& s = *d->sheets[static_cast<size_t>(index)];
    const std::string old = s.name;
    s.name = newName.toStdString();
    for (auto& sh : d->sheets)
        for (Formula& f : sh->formulas)
            f.renameSheet(old, s.name);
    for (DefinedName& n : d->names)
        n.value.renameSheet(old, s.name);
    return true;
}

// The last remaining sheet cannot be deleted. Names local to the deleted sheet are removed, since
// their pointer would dangle.
bool Workbook::deleteSheet(int index)
{
    if (index < 0 || index >= sheetCount() || sheetCount() == 1)
        return false;
    SheetData* s = d->sheets[static_cast<size_t>(index)].get();
    d->names.erase(std::remove_if(d->names.begin(), d->names.end(),
                                  [s](const DefinedName& n) { return n.local == s; }),
                   d->names.end());
    d->sheets.erase(d->sheets.begin() + index);
    // The active index moves down when it lay after the deleted sheet or would fall past the end;
    // e.g. with three sheets, active 2 and sheet 0 deleted, it becomes 1.
    if (d->active >= sheetCount() || d->active > index)
        d->active = std::max(0, d->active - 1);
    return true;
}

void Workbook::setActiveSheet(int index)
{
    if (index >= 0 && index < sheetCount())
        d->active = index;
}

int Workbook::activeSheet() const { return d->active; }

// Levels outside 1 to 9 are clamped, so 0 becomes 1.
void Workbook::setCompressionLevel(int level) { d->compressionLevel = std::clamp(level, 1, 9); }

// Writing to the existing file this workbook was opened from is refused; the paths are compared in
// canonical form, so another spelling of the same path is caught too.
bool Workbook::save(const QString& path, QString* error, bool asTemplate)
{
    const QFileInfo fi(path);
    if (!d->sourcePath.empty() && fi.exists() && fi.canonicalFilePath().toStdString() == d->sourcePath) {
        if (error)
            *error = QStringLiteral("the template itself is never overwritten");
        return false;
    }
    std::string err;
    if (!d->save(QFile::encodeName(path).toStdString(), asTemplate, &err)) {
        if (error)
            *error = QString::fromStdString(err);
        return false;
    }
    return true;
}

} // namespace k7::xl
