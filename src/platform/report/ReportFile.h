#pragma once
// A report file: our own JSON description of a banded report (see FORMAT.md beside this file).
#include "platform/report/Formula.h"
#include "platform/report/PageModel.h"

#include <QMarginsF>
#include <QPair>

namespace report {

struct ItemDef {
    enum class Kind { Text, Field, Summary, Line, Box, Ellipse };
    enum class Function { Sum, Count };
    enum class Scope { Auto, Report, Group, Page };

    Kind kind = Kind::Text;
    QString name;
    QRectF rect;  // twips, relative to the band's top left corner
    QLineF line;  // line only, relative to the band
    QString text;     // fixed text
    Formula value;    // field and summary: what is printed or summed
    QString format;   // number or date format
    bool blankWhenZero = false;
    PageFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool vertical = false;
    bool wrap = false;
    bool fit = false;  // a one-line text too wide for its box prints smaller instead of running out
    double lineWidth = 0.5;
    LineStyle lineStyle = LineStyle::Solid;
    // summary
    Function function = Function::Sum;
    Scope scope = Scope::Auto;
    int group = -1;  // group level (0 = outermost) of a group summary; -1: the band's own
    bool running = false;
};

struct BandDef {
    double height = 0;  // twips
    bool newPageBefore = false;
    bool newPageAfter = false;
    QList<ItemDef> items;
    bool absent() const { return height <= 0 && items.isEmpty() && !newPageBefore && !newPageAfter; }
};

struct SortDef {
    Formula by;
    bool descending = false;
};

struct GroupDef {
    Formula by;
    bool descending = false;
    BandDef header, footer;
};

struct TableRef {
    QString name;
    QString join;  // "inner", "left" or "right" for every table after the first
    QString on;    // join condition in Jet SQL
};

struct DataSourceDef {
    QList<TableRef> tables;  // the main table first, then the joined ones
    QString sql;             // or a whole query in Jet SQL
};

struct ReportDefinition {
    QString fileName;
    QString title;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF pageSize;  // twips, as the sheet lies
    QMarginsF margins{567, 567, 567, 567};  // twips: left, top, right, bottom
    PageFont font;
    DataSourceDef data;
    QString selection;                           // the report's own record selection
    QList<QPair<QString, QString>> formulas;     // the report's own named formulas, in file order
    QList<SortDef> sort;
    QList<GroupDef> groups;
    BandDef reportHeader, pageHeader, detail, pageFooter, reportFooter;

    // Reads a report file; a missing file throws ErrReportFileNotFound, a file that is no report
    // ErrReportFileInvalid, a formula that cannot be read ErrFormula — each naming the file.
    static ReportDefinition load(const QString& path);
    static ReportDefinition fromJson(const QByteArray& json, const QString& fileName);
};

// Every band of the file, named as a fault names it ("detail", "groups[0].header" ...).
QList<std::pair<QString, const BandDef*>> namedBands(const ReportDefinition& def);

// Every field the file names, once each: the {table.field} of its formulas, record selection,
// sorts, groups and items, and the table.field of its joins and of its SQL text. A formula that
// cannot be read throws ErrFormula.
QList<FieldKey> namedFields(const ReportDefinition& def);

}  // namespace report
