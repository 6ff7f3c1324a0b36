/*
 * Holds a workbook's styles as in-memory tables: number formats, fonts, fills and borders as
 * serialised XML items, and cell formats as Xf records. It derives new cell formats by applying a
 * StyleOp to an existing one. load parses the styles XML, copies those tables out and strips them
 * from the kept document. apply maps a format index and an operation index (from opId) to a new or
 * existing format index, caching each pair. save writes the tables back in schema order, then
 * strips them again so it can run more than once. load must come before apply and save, because ns
 * and the kept document come from it.
 */
#include "platform/workbook/WorkbookImpl.h"

#include <cstdio>
#include <cstring>

namespace k7::xl {

namespace {

std::string nodeXml(pugi::xml_node n)
{
    struct W : pugi::xml_writer {
        std::string s;
        // Collects pugixml output into a string instead of a stream.
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } w;
    // Raw format adds no indentation or newlines, so equal nodes serialise to equal strings, and
    // those strings serve as table keys.
    n.print(w, "", pugi::format_raw);
    return w.s;
}

// Children of a styles element serialised one by one, without the prefix so
// that equal items compare equal.
std::vector<std::string> itemsOf(pugi::xml_node parent)
{
    std::vector<std::string> out;
    // Only element children are kept; whitespace and comment nodes are skipped.
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element)
            out.push_back(nodeXml(c));
    return out;
}

std::string fmtNumber(double v)
{
    char buf[32];
    // "%.10g" drops trailing zeros: 11 gives "11" and 10.5 gives "10.5".
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

const std::map<std::string, int>& builtinFormats()
{
    // Codes with these built-in ids are never written to numFmts. formatId returns their id
    // directly.
    static const std::map<std::string, int> m = {
        {"General", 0}, {"0", 1}, {"0.00", 2}, {"#,##0", 3}, {"#,##0.00", 4}, {"0%", 9}, {"0.00%", 10},
        {"@", 49}};
    return m;
}

const char* const borderNames[4] = {"left", "right", "top", "bottom"};
// Indexed by a StyleOp edge value: 1 is thin and 2 is medium. Index 0 is unused because 0 means an
// empty side.
const char* const borderStyles[3] = {nullptr, "thin", "medium"};

// Adds the document's prefix, so with ns "x:" a name such as "fonts" becomes "x:fonts", and with
// no prefix it stays "fonts".
std::string qn(const std::string& ns, const char* local) { return ns + local; }

} // namespace

std::string Xf::key() const
{
    // Two Xf records share a key only if every field matches, with the alignment attributes in the
    // same order. For example, "2,1,0,0,0,;horizontal=center|".
    std::string k = std::to_string(numFmt) + ',' + std::to_string(font) + ',' + std::to_string(fill) + ',' +
                    std::to_string(border) + ',' + std::to_string(xfId) + (quotePrefix ? ",q" : ",");
    for (const auto& [a, v] : align)
        k += ';' + a + '=' + v;
    k += '|' + extra;
    return k;
}

std::string StyleOp::key() const
{
    // The key covers every field, so opId gives one index to each distinct operation.
    std::string k = std::to_string(kind) + '|' + text + '|' + fmtNumber(size) + '|' + std::to_string(flag);
    for (int e : edges)
        k += ',' + std::to_string(e);
    return k;
}

std::string Styles::blankXml()
{
    // A minimal stylesheet: one font, the "none" and "gray125" fills at indices 0 and 1, one empty
    // border, and one cell format.
    static const char* const xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"宋体\"/><family val=\"3\"/>"
        "<charset val=\"134\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>";
    return xml;
}

bool Styles::load(const std::string& xml, std::string* error)
{
    // parse_ws_pcdata_single keeps a text node made only of whitespace.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
        if (error)
            *error = "styles unreadable";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    const std::string rn = root.name();
    // The root's prefix is reused for every element looked up or written. For example,
    // "x:styleSheet" gives "x:".
    ns = rn.find(':') == std::string::npos ? std::string() : rn.substr(0, rn.find(':') + 1);
    for (pugi::xml_node f : root.child(qn(ns, "numFmts").c_str()).children()) {
        const int id = f.attribute("numFmtId").as_int();
        const std::string code = f.attribute("formatCode").value();
        numFmts[id] = code;
        fmtIds.emplace(code, id);
        // New custom format ids start past the highest id the template uses.
        nextFmt = std::max(nextFmt, id + 1);
    }
    // Duplicates in a template must keep their positions: no interning here.
    for (const auto& s : itemsOf(root.child(qn(ns, "fonts").c_str()))) {
        fonts.items.push_back(s);
        // emplace does not overwrite, so a duplicate item keeps the index of its first copy in the
        // lookup, while items keeps every copy.
        fonts.index.emplace(s, static_cast<uint32_t>(fonts.items.size() - 1));
    }
    for (const auto& s : itemsOf(root.child(qn(ns, "fills").c_str()))) {
        fills.items.push_back(s);
        fills.index.emplace(s, static_cast<uint32_t>(fills.items.size() - 1));
    }
    for (const auto& s : itemsOf(root.child(qn(ns, "borders").c_str()))) {
        borders.items.push_back(s);
        borders.index.emplace(s, static_cast<uint32_t>(borders.items.size() - 1));
    }
    // Empty tables get one default item each, and two fills for fills, so that index 0, and fill
    // 1, exist for references from cell formats.
    if (fonts.items.empty())
        fonts.add("<" + ns + "font><" + ns + "sz val=\"11\"/></" + ns + "font>");
    if (fills.items.empty()) {
        fills.add("<" + ns + "fill><" + ns + "patternFill patternType=\"none\"/></" + ns + "fill>");
        fills.add("<" + ns + "fill><" + ns + "patternFill patternType=\"gray125\"/></" + ns + "fill>");
    }
    if (borders.items.empty())
        borders.add("<" + ns + "border/>");
    for (pugi::xml_node x : root.child(qn(ns, "cellXfs").c_str()).children()) {
        if (x.type() != pugi::node_element)
            continue;
        Xf f;
        f.numFmt = x.attribute("numFmtId").as_int();
        f.font = x.attribute("fontId").as_int();
        f.fill = x.attribute("fillId").as_int();
        f.border = x.attribute("borderId").as_int();
        f.xfId = x.attribute("xfId").as_int();
        f.quotePrefix = x.attribute("quotePrefix").as_bool();
        for (pugi::xml_attribute a : x.child(qn(ns, "alignment").c_str()).attributes())
            f.align.emplace_back(a.name(), a.value());
        // Protection is kept only as opaque XML and written back unchanged.
        if (pugi::xml_node p = x.child(qn(ns, "protection").c_str()))
            f.extra = nodeXml(p);
        xfs.push_back(f);
        xfIndex.emplace(f.key(), static_cast<uint32_t>(xfs.size() - 1));
    }
    // Format 0 must exist, because apply and save refer to indices into xfs.
    if (xfs.empty())
        addXf(Xf());
    // The in-memory tables are now the only copy. save rebuilds these elements and removes them
    // again.
    for (const char* n : {"numFmts", "fonts", "fills", "borders", "cellXfs"})
        root.remove_child(qn(ns, n).c_str());
    return true;
}

uint32_t Styles::addXf(const Xf& xf)
{
    // Equal records share one index, so applying the same change twice does not grow the table.
    const std::string k = xf.key();
    auto it = xfIndex.find(k);
    if (it != xfIndex.end())
        return it->second;
    xfs.push_back(xf);
    const auto id = static_cast<uint32_t>(xfs.size() - 1);
    xfIndex.emplace(k, id);
    return id;
}

uint32_t Styles::opId(const StyleOp& op)
{
    const std::string k = op.key();
    auto it = opIds.find(k);
    if (it != opIds.end())
        return it->second;
    ops.push_back(op);
    const auto id = static_cast<uint32_t>(ops.size() - 1);
    opIds.emplace(k, id);
    return id;
}

int Styles::formatId(const std::string& code)
{
    // Built-in codes come first. An existing custom code is reused; otherwise the code gets the
    // next free id.
    auto b = builtinFormats().find(code);
    if (b != builtinFormats().end())
        return b->second;
    auto it = fmtIds.find(code);
    if (it != fmtIds.end())
        return it->second;
    const int id = nextFmt++;
    numFmts[id] = code;
    fmtIds.emplace(code, id);
    return id;
}

std::string Styles::formatCode(uint32_t xf) const
{
    // An index out of range is treated as format 0.
    const int id = xf < xfs.size() ? xfs[xf].numFmt : 0;
    auto it = numFmts.find(id);
    if (it != numFmts.end())
        return it->second;
    for (const auto& [code, bid] : builtinFormats())
        if (bid == id)
            return code;
    // Id 14 is not in the built-in map, so its date code is supplied here. Any other unknown id
    // reads as "General".
    return id == 14 ? "yyyy-mm-dd" : "General";
}

namespace {

void setAlign(Xf& x, const char* attr, const std::string& value)
{
    // An existing attribute is changed in place, keeping its position in the key. An empty value
    // removes it.
    for (auto it = x.align.begin(); it != x.align.end(); ++it)
        if (it->first == attr) {
            if (value.empty())
                x.align.erase(it);
            else
                it->second = value;
            return;
        }
    if (!value.empty())
        x.align.emplace_back(attr, value);
}

std::string editFont(const std::string& xml, const StyleOp& op, const std::string& ns)
{
    pugi::xml_document d;
    d.load_buffer(xml.data(), xml.size());
    pugi::xml_node f = d.document_element();
    // Finds the named child of the font, or appends it if it is missing.
    auto child = [&](const char* local) {
        pugi::xml_node c = f.child(qn(ns, local).c_str());
        if (!c)
            c = f.append_child(qn(ns, local).c_str());
        return c;
    };
    // An empty name or a size of 0 or less leaves that part untouched.
    if (!op.text.empty()) {
        pugi::xml_node n = child("name");
        n.remove_attributes();
        n.append_attribute("val") = op.text.c_str();
        f.remove_child(qn(ns, "scheme").c_str());  // a theme font would win over the name
    }
    if (op.size > 0) {
        pugi::xml_node n = child("sz");
        n.remove_attributes();
        n.append_attribute("val") = fmtNumber(op.size).c_str();
    }
    // flag 1 adds bold as the first child, flag 0 removes it, and any other flag leaves bold as it
    // was.
    if (op.flag == 1 && !f.child(qn(ns, "b").c_str()))
        f.prepend_child(qn(ns, "b").c_str());
    else if (op.flag == 0)
        f.remove_child(qn(ns, "b").c_str());
    return nodeXml(f);
}

std::string editBorder(const std::string& xml, const int edges[4], const std::string& ns)
{
    pugi::xml_document d;
    d.load_buffer(xml.data(), xml.size());
    pugi::xml_node b = d.document_element();
    // Rebuilt in the order the format demands: left right top bottom diagonal.
    pugi::xml_document out;
    pugi::xml_node nb = out.append_child(b.name());
    for (pugi::xml_attribute a : b.attributes())
        nb.append_copy(a);
    for (const char* extra : {"start", "end"})
        if (pugi::xml_node c = b.child(qn(ns, extra).c_str()))
            nb.append_copy(c);
    // For each side: a negative value keeps the old side, or writes an empty one if there was
    // none. Zero writes an empty side, meaning no line. A positive value writes that style in
    // indexed colour 64.
    for (int i = 0; i < 4; ++i) {
        pugi::xml_node old = b.child(qn(ns, borderNames[i]).c_str());
        if (edges[i] < 0) {
            if (old)
                nb.append_copy(old);
            else
                nb.append_child(qn(ns, borderNames[i]).c_str());
            continue;
        }
        pugi::xml_node e = nb.append_child(qn(ns, borderNames[i]).c_str());
        if (edges[i] > 0) {
            e.append_attribute("style") = borderStyles[edges[i]];
            e.append_child(qn(ns, "color").c_str()).append_attribute("indexed") = "64";
        }
    }
    // diagonal is always written, empty if it was missing. vertical and horizontal are copied only
    // when present.
    for (const char* extra : {"diagonal", "vertical", "horizontal"})
        if (pugi::xml_node c = b.child(qn(ns, extra).c_str()))
            nb.append_copy(c);
        else if (std::strcmp(extra, "diagonal") == 0)
            nb.append_child(qn(ns, "diagonal").c_str());
    return nodeXml(nb);
}

// Indexed by StyleOp::flag for HAlignOp and VAlignOp.
const char* const hNames[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous",
                              "distributed"};
const char* const vNames[] = {"top", "center", "bottom", "justify", "distributed"};

} // namespace

uint32_t Styles::apply(uint32_t xfIdx, uint32_t opIdx)
{
    // The format index goes in the high 32 bits and the operation index in the low 32. For
    // example, format 3 with operation 5 gives 0x0000000300000005.
    const uint64_t key = (static_cast<uint64_t>(xfIdx) << 32) | opIdx;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    const StyleOp& op = ops[opIdx];
    // A format index past the table starts from a default Xf.
    Xf x = xfIdx < xfs.size() ? xfs[xfIdx] : Xf();
    switch (op.kind) {
    case StyleOp::NumFmt: x.numFmt = formatId(op.text); break;
    // The current font is edited as XML and stored with fonts.add. The cell format then points at
    // the index it returns.
    case StyleOp::FontOp: x.font = static_cast<int>(fonts.add(editFont(fonts.items.at(x.font), op, ns))); break;
    // flag 0 ("general") removes the horizontal attribute rather than writing it.
    case StyleOp::HAlignOp: setAlign(x, "horizontal", op.flag == 0 ? std::string() : hNames[op.flag]); break;
    // flag 2 ("bottom") removes the vertical attribute rather than writing it.
    case StyleOp::VAlignOp: setAlign(x, "vertical", op.flag == 2 ? std::string() : vNames[op.flag]); break;
    case StyleOp::WrapOp: setAlign(x, "wrapText", op.flag ? "1" : ""); break;
    case StyleOp::FillOp:
        // op.text goes straight into the rgb attribute.
        x.fill = static_cast<int>(fills.add("<" + ns + "fill><" + ns + "patternFill patternType=\"solid\"><" + ns +
                                            "fgColor rgb=\"" + op.text + "\"/><" + ns +
                                            "bgColor indexed=\"64\"/></" + ns + "patternFill></" + ns + "fill>"));
        break;
    case StyleOp::BorderOp: x.border = static_cast<int>(borders.add(editBorder(borders.items.at(x.border), op.edges, ns))); break;
    }
    // addXf reuses an equal existing format, so different paths that end in the same style share
    // one index.
    const uint32_t out = addXf(x);
    cache.emplace(key, out);
    return out;
}

std::string Styles::save()
{
    pugi::xml_node root = doc.document_element();
    static const std::vector<std::string_view> order = {
        "numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
        "tableStyles", "colors", "extLst"};
    // Creates the element at its schema position among the other elements, then writes its count
    // and its children from the serialised text.
    auto fill = [&](const char* name, const std::string& inner, size_t count) {
        pugi::xml_node n = insertInOrder(root, qn(ns, name), order);
        n.append_attribute("count") = static_cast<unsigned long long>(count);
        n.append_buffer(inner.data(), inner.size());
    };
    // numFmts is written only when a custom format exists. Built-in ids need no entry.
    if (!numFmts.empty()) {
        std::string s;
        for (const auto& [id, code] : numFmts) {
            s += "<" + ns + "numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"";
            appendEscaped(s, code, true);
            s += "\"/>";
        }
        fill("numFmts", s, numFmts.size());
    }
    auto joined = [](const Interned& in) {
        std::string s;
        for (const auto& i : in.items)
            s += i;
        return s;
    };
    fill("fonts", joined(fonts), fonts.items.size());
    fill("fills", joined(fills), fills.items.size());
    fill("borders", joined(borders), borders.items.size());
    std::string s;
    for (const Xf& x : xfs) {
        s += "<" + ns + "xf numFmtId=\"" + std::to_string(x.numFmt) + "\" fontId=\"" + std::to_string(x.font) +
             "\" fillId=\"" + std::to_string(x.fill) + "\" borderId=\"" + std::to_string(x.border) +
             "\" xfId=\"" + std::to_string(x.xfId) + "\"";
        if (x.quotePrefix) s += " quotePrefix=\"1\"";
        // Each apply flag is set only when its id is not 0, so format 0 defaults are written
        // without flags.
        if (x.numFmt) s += " applyNumberFormat=\"1\"";
        if (x.font) s += " applyFont=\"1\"";
        if (x.fill) s += " applyFill=\"1\"";
        if (x.border) s += " applyBorder=\"1\"";
        if (!x.align.empty()) s += " applyAlignment=\"1\"";
        // A format with no alignment or protection is written as a self-closing element.
        if (x.align.empty() && x.extra.empty()) {
            s += "/>";
            continue;
        }
        s += ">";
        if (!x.align.empty()) {
            s += "<" + ns + "alignment";
            for (const auto& [a, v] : x.align) {
                s += ' ' + a + "=\"";
                appendEscaped(s, v, true);
                s += '"';
            }
            s += "/>";
        }
        s += x.extra + "</" + ns + "xf>";
    }
    fill("cellXfs", s, xfs.size());
    // The document is serialised with the tables in place, then stripped again.
    std::string out = documentXml(doc);
    // Leave the document as loaded for a later save.
    for (const char* n : {"numFmts", "fonts", "fills", "borders", "cellXfs"})
        root.remove_child(qn(ns, n).c_str());
    return out;
}

} // namespace k7::xl
