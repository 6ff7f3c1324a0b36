#pragma once
#include "platform/workbook/CellRef.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace k7::xl {

enum class HAlign { General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed };
enum class VAlign { Top, Center, Bottom, Justify, Distributed };
enum class Border { None, Thin, Medium };
enum Edge : unsigned { EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8 };

struct Font {
    std::optional<QString> name;
    std::optional<double> size;
    std::optional<bool> bold;
};

enum class CellType : uint8_t { Empty, Number, Text, Bool, Error, Formula };

// The picture kinds a workbook can hold, told by the file's first bytes.
enum class PictureType { Unknown, Png, Jpeg, Gif, Bmp, Emf, Wmf };
PictureType pictureTypeOf(const std::string& bytes);
// ".png", ".jpeg", ... for a type; empty for Unknown.
QString pictureExtension(PictureType t);
// The type for a file extension (".jpg", "JPG", "jpeg"...), Unknown when unsupported.
PictureType pictureTypeForExtension(const QString& extension);

class Workbook;
struct SheetData;

// A worksheet of a workbook; valid while the workbook lives and the sheet is not deleted.
class Worksheet {
public:
    QString name() const;
    int index() const;

    // Values. Rows and columns count from 1.
    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value);
    // A date as its serial number; a cell still in the General format gets "yyyy-mm-dd".
    void setDate(int row, int col, const QDate& date);
    void setBool(int row, int col, bool value);
    // Without the leading "=".
    void setFormula(int row, int col, const QString& formula);
    void clear(int row, int col);

    CellType type(int row, int col) const;
    QString text(int row, int col) const;  // text of a text cell, else empty
    double number(int row, int col) const;  // value of a number cell, else 0
    QString formula(int row, int col) const;
    QString numberFormat(int row, int col) const;

    // Formats over a range; cells that do not exist yet are made.
    void setNumberFormat(const Range& r, const QString& format);
    void setFont(const Range& r, const Font& font);
    void setHorizontalAlignment(const Range& r, HAlign a);
    void setVerticalAlignment(const Range& r, VAlign a);
    void setWrap(const Range& r, bool wrap);
    void setFill(const Range& r, const QColor& color);
    // Outer edges of the range in `outer`, the lines between its cells in `inner`.
    void setBorders(const Range& r, Border outer, Border inner);
    // One edge (or several, OR-ed) of the range's outline.
    void setEdge(const Range& r, unsigned edges, Border style);
    // Copies the whole format of one cell onto a range.
    void copyFormat(int row, int col, const Range& to);

    void merge(const Range& r);
    void unmerge(const Range& r);
    std::vector<Range> merges() const;

    // Width in the spreadsheet's character units; < 0: the default.
    void setColumnWidth(int col, double width);
    double columnWidth(int col) const;
    // Height in points; < 0: the default.
    void setRowHeight(int row, double points);
    double rowHeight(int row) const;

    // Copies rows first..first+count-1 and inserts `times` copies right under
    // them, moving everything below down: values, formats, heights, merges,
    // formulas (relative references follow the copy, references everywhere to
    // moved cells follow them), pictures and print ranges.
    void insertRowCopies(int first, int count = 1, int times = 1);
    // The same for columns, inserted to the right.
    void insertColumnCopies(int first, int count = 1, int times = 1);
    // Inserts empty rows (columns) before `at`.
    void insertRows(int at, int count);
    void insertColumns(int at, int count);

    // Places a picture file with its top left corner at the cell, `width` ×
    // `height` points. False with a message when the file cannot be read or
    // is of a kind a workbook cannot hold.
    bool insertPicture(int row, int col, const QString& path, double widthPt, double heightPt,
                       QString* error = nullptr);
    int pictureCount() const;

    int lastRow() const;
    int lastColumn() const;

private:
    friend class Workbook;
    Worksheet(Workbook* wb, SheetData* d) : m_wb(wb), m_d(d) {}
    Workbook* m_wb;
    SheetData* m_d;
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new workbook with one empty sheet "Sheet1".
    static std::unique_ptr<Workbook> blank();
    // Reads a template (.xltx) or workbook; the file itself is never written.
    static std::unique_ptr<Workbook> open(const QString& path, QString* error = nullptr);

    int sheetCount() const;
    Worksheet sheet(int index);  // from 0
    std::optional<Worksheet> sheet(const QString& name);
    // A copy of a sheet, placed right after it (or at `position`). A name the
    // spreadsheet would refuse (characters []:*?/\, over 31, taken) is made usable.
    Worksheet copySheet(int index, const QString& newName, int position = -1);
    Worksheet addSheet(const QString& name);
    // False for a name the spreadsheet would refuse or one already there.
    bool renameSheet(int index, const QString& newName);
    // The last sheet cannot be deleted.
    bool deleteSheet(int index);
    void setActiveSheet(int index);
    int activeSheet() const;

    // Deflate level of the saved file, 1 (fastest, the default) to 9 (smallest).
    void setCompressionLevel(int level);
    // Saves as a workbook (.xlsx), or as a template when `asTemplate`.
    bool save(const QString& path, QString* error = nullptr, bool asTemplate = false);

    struct Impl;
    Impl& impl() { return *d; }

private:
    std::unique_ptr<Impl> d;
    friend class Worksheet;
};

} // namespace k7::xl
