/*
 * Turns the JSON text of a report into a ReportDefinition, and lists the bands and fields that a
 * finished definition names. load() reads the bytes and passes them to fromJson() unless the same
 * path with the same bytes is still among the definitions it keeps. fromJson() walks the root
 * object and hands fonts, bands and items down to small readers, which do not know the file: their
 * FileFault, or the ReportError of a formula, is caught there and given the file name. The
 * report's font has to be read before any band, since each item's font starts from it.
 */
#include "platform/report/ReportFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <list>

namespace report {

namespace {

// A fault in the file's content; load() adds the file name.
struct FileFault {
    QString reason;
};

// Marked noreturn so that pick() can end in a call to it without returning a value.
[[noreturn]] void fault(const QString& reason) { throw FileFault{reason}; }

// A missing key and an explicit null both give def. A value of another type, such as "12" in
// quotes, is a fault and does not pass as 0.
double number(const QJsonObject& o, const char* key, double def = 0) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return def;
    if (!v.isDouble()) fault(QStringLiteral("「%1」は数値で書きます").arg(QLatin1String(key)));
    return v.toDouble();
}

// More lenient than number(): a missing key gives false, and so does a value that is not a JSON
// boolean, such as 1 or "true".
bool flag(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toBool(false); }
// A missing key and a value that is not a text both give an empty string, which pick() then takes
// as "use the default".
QString str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// Starts from a copy of base and overwrites just the keys that are present, so {"size": 9} keeps
// the name and style of the font it builds on. A missing font, or a value that is not an object,
// gives base unchanged.
PageFont readFont(const QJsonValue& v, const PageFont& base) {
    PageFont f = base;
    if (!v.isObject()) return f;
    const QJsonObject o = v.toObject();
    if (o.contains(QLatin1String("name"))) f.name = str(o, "name");
    f.size = number(o, "size", f.size);
    // The key is looked for first because flag() gives false for a missing one, which would switch
    // off a bold taken over from base. An explicit false does switch it off.
    if (o.contains(QLatin1String("bold"))) f.bold = flag(o, "bold");
    if (o.contains(QLatin1String("italic"))) f.italic = flag(o, "italic");
    if (o.contains(QLatin1String("underline"))) f.underline = flag(o, "underline");
    if (o.contains(QLatin1String("strikeout"))) f.strikeout = flag(o, "strikeout");
    return f;
}

// Finds word among the choices without regard to case, so "Left" and "left" give the same value.
// An empty word takes def; a word that is not in the list is a fault quoting both what and the
// word, so a misspelt setting does not silently become the default.
template <typename E>
E pick(const QString& word, std::initializer_list<std::pair<const char*, E>> choices, E def, const char* what) {
    if (word.isEmpty()) return def;
    for (const auto& [name, value] : choices)
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
    fault(QStringLiteral("%1「%2」は使えません").arg(QLatin1String(what), word));
}

// No name means A4. A size outside this list has to be written as the page's width and height.
QPageSize::PageSizeId paperOf(const QString& name) {
    return pick<QPageSize::PageSizeId>(name,
                                       {{"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5},
                                        {"B4", QPageSize::B4}, {"B5", QPageSize::B5}, {"Letter", QPageSize::Letter},
                                        {"Legal", QPageSize::Legal}},
                                       QPageSize::A4, "用紙");
}

// The position in where, such as detail.items[3], serves only the fault texts. Keys that do not
// belong to the item's kind are either stored unused or not looked at; they are no fault.
ItemDef readItem(const QJsonObject& o, const QString& where, const PageFont& baseFont) {
    ItemDef it;
    it.kind = pick<ItemDef::Kind>(str(o, "type"),
                                  {{"text", ItemDef::Kind::Text}, {"field", ItemDef::Kind::Field},
                                   {"summary", ItemDef::Kind::Summary}, {"line", ItemDef::Kind::Line},
                                   {"box", ItemDef::Kind::Box}, {"circle", ItemDef::Kind::Ellipse}},
                                  ItemDef::Kind::Text, "項目の種類");
    it.name = str(o, "name");
    // With where detail.items[3] and the name 合計 the label is detail.items[3]「合計」; without a name
    // it is the position alone.
    const QString label = it.name.isEmpty() ? where : where + QStringLiteral("「") + it.name + QStringLiteral("」");
    if (it.kind == ItemDef::Kind::Line) {
        it.line = QLineF(number(o, "x1"), number(o, "y1"), number(o, "x2"), number(o, "y2"));
        // The box is derived from the end points: a line from (100, 50) to (20, 80) gives a rect
        // at (20, 50), 80 wide and 30 high. Without normalized() its width would be -80.
        it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
    } else {
        it.rect = QRectF(number(o, "x"), number(o, "y"), number(o, "w"), number(o, "h"));
    }
    it.text = str(o, "text");
    it.format = str(o, "format");
    it.blankWhenZero = flag(o, "blankWhenZero");
    it.font = readFont(o.value(QLatin1String("font")), baseFont);
    it.align = pick<HAlign>(str(o, "align"), {{"left", HAlign::Left}, {"center", HAlign::Center},
                                              {"right", HAlign::Right}}, HAlign::Left, "align");
    it.valign = pick<VAlign>(str(o, "valign"), {{"top", VAlign::Top}, {"middle", VAlign::Middle},
                                                {"bottom", VAlign::Bottom}}, VAlign::Middle, "valign");
    it.vertical = flag(o, "vertical");
    it.wrap = flag(o, "wrap");
    it.fit = flag(o, "fit");
    it.lineWidth = number(o, "lineWidth", 0.5);
    it.lineStyle = pick<LineStyle>(str(o, "lineStyle"), {{"solid", LineStyle::Solid}, {"dash", LineStyle::Dash},
                                                         {"dot", LineStyle::Dot}}, LineStyle::Solid, "lineStyle");
    if (it.kind == ItemDef::Kind::Field || it.kind == ItemDef::Kind::Summary) {
        const QString value = str(o, "value");
        if (value.isEmpty() && it.kind == ItemDef::Kind::Field) fault(label + QStringLiteral(" に value がありません"));
        // An empty value leaves the default Formula in place. For a summary that is allowed at
        // this point, because whether it needs a value depends on the function read below.
        if (!value.isEmpty()) it.value = Formula::parse(value, label);
    }
    if (it.kind == ItemDef::Kind::Summary) {
        it.function = pick<ItemDef::Function>(str(o, "function"), {{"sum", ItemDef::Function::Sum},
                                                                   {"count", ItemDef::Function::Count}},
                                              ItemDef::Function::Sum, "function");
        // A count can do without a value, a sum cannot. Since sum is the default function, a
        // summary with neither key ends here.
        if (it.function == ItemDef::Function::Sum && it.value.isEmpty())
            fault(label + QStringLiteral(" に合計する value がありません"));
        it.scope = pick<ItemDef::Scope>(str(o, "scope"), {{"report", ItemDef::Scope::Report},
                                                          {"group", ItemDef::Scope::Group},
                                                          {"page", ItemDef::Scope::Page}},
                                        ItemDef::Scope::Auto, "scope");
        it.group = int(number(o, "group", -1));
        it.running = flag(o, "running");
    }
    return it;
}

// A missing or null band gives a default BandDef, for which absent() is true, and so does an empty
// object. Any other value that is not an object is a fault.
BandDef readBand(const QJsonValue& v, const QString& where, const PageFont& font) {
    BandDef b;
    if (v.isUndefined() || v.isNull()) return b;
    if (!v.isObject()) fault(where + QStringLiteral(" はオブジェクトで書きます"));
    const QJsonObject o = v.toObject();
    b.height = number(o, "height");
    b.newPageBefore = flag(o, "newPageBefore");
    b.newPageAfter = flag(o, "newPageAfter");
    const QJsonArray items = o.value(QLatin1String("items")).toArray();
    for (qsizetype i = 0; i < items.size(); ++i)
        b.items << readItem(items[i].toObject(), QStringLiteral("%1.items[%2]").arg(where).arg(i), font);
    return b;
}

}  // namespace

// Works on the bytes alone and opens no file: fileName is only stored and put into the error
// texts. It gives a complete definition or throws.
ReportDefinition ReportDefinition::fromJson(const QByteArray& json, const QString& fileName) {
    ReportDefinition d;
    d.fileName = fileName;
    // Builds the error and leaves the throw to the place that calls it.
    auto invalid = [&](const QString& reason) {
        return ReportError(ErrReportFileInvalid,
                           QStringLiteral("レポートファイル「%1」を読み取れません: %2").arg(fileName, reason));
    };
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // Tested before the marker below: after a syntax error the document is null, and the marker
    // test would report a missing "pelkanReport" in place of the real cause and its byte offset.
    if (err.error != QJsonParseError::NoError)
        throw invalid(QStringLiteral("%1（%2 バイト目）").arg(err.errorString()).arg(err.offset));
    const QJsonObject root = doc.object();
    // toInt() gives 0 for a missing key and for a text, so "pelkanReport": "1" is refused just as
    // a file without the key is.
    if (!doc.isObject() || root.value(QLatin1String("pelkanReport")).toInt() != 1)
        throw invalid(QStringLiteral("\"pelkanReport\": 1 がありません"));
    try {
        d.title = str(root, "title");
        const QJsonObject page = root.value(QLatin1String("page")).toObject();
        d.orientation = pick<QPageLayout::Orientation>(str(page, "orientation"),
                                                       {{"portrait", QPageLayout::Portrait},
                                                        {"landscape", QPageLayout::Landscape}},
                                                       QPageLayout::Portrait, "orientation");
        // Either key alone makes the size custom, and then both are needed: the one left out reads
        // as 0, and isEmpty() is true as soon as one side is zero or negative.
        if (page.contains(QLatin1String("width")) || page.contains(QLatin1String("height"))) {
            d.paper = QPageSize::Custom;
            d.pageSize = QSizeF(number(page, "width"), number(page, "height"));
            if (d.pageSize.isEmpty()) throw FileFault{QStringLiteral("用紙の width と height がありません")};
        } else {
            d.paper = paperOf(str(page, "paper"));
            // A named paper gets its size from the paper and the orientation together, while a
            // custom width and height are stored as written, whatever the orientation says.
            d.pageSize = paperSizeTwips(d.paper, d.orientation);
        }
        const QJsonObject m = page.value(QLatin1String("margins")).toObject();
        // Each side has its own default of 567 twips, about 1 cm at 1440 twips to the inch.
        d.margins = QMarginsF(number(m, "left", 567), number(m, "top", 567), number(m, "right", 567),
                              number(m, "bottom", 567));
        d.font = readFont(root.value(QLatin1String("font")), PageFont{});

        const QJsonObject data = root.value(QLatin1String("data")).toObject();
        d.data.sql = str(data, "sql");
        const QJsonArray tables = data.value(QLatin1String("tables")).toArray();
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const QJsonObject t = tables[i].toObject();
            // The join is lower-cased here so that "LEFT" passes the comparisons below and later
            // code meets one spelling.
            TableRef ref{str(t, "name"), str(t, "join").toLower(), str(t, "on")};
            if (ref.name.isEmpty()) fault(QStringLiteral("data.tables[%1] に name がありません").arg(i));
            // The first table has nothing before it to join to, so its join and on are stored
            // without a check.
            if (i > 0) {
                if (ref.join.isEmpty()) ref.join = QStringLiteral("inner");
                if (ref.join != QLatin1String("inner") && ref.join != QLatin1String("left") &&
                    ref.join != QLatin1String("right"))
                    fault(QStringLiteral("data.tables[%1] の join「%2」は使えません").arg(i).arg(ref.join));
                if (ref.on.isEmpty()) fault(QStringLiteral("data.tables[%1] に on がありません").arg(i));
            }
            d.data.tables << ref;
        }
        // One of the two is enough. When both are given, both are kept and no choice is made here.
        if (d.data.sql.isEmpty() && d.data.tables.isEmpty())
            fault(QStringLiteral("data に tables も sql もありません"));

        // The selection and the named formulas stay plain text, as their replacements in
        // RunOptions are; the formulas of sorts, groups and items are parsed at once and can fail
        // the reading here.
        d.selection = str(root, "selection");
        const QJsonObject formulas = root.value(QLatin1String("formulas")).toObject();
        // QJsonObject sorts its keys; the order does not matter to evaluation.
        for (auto it = formulas.begin(); it != formulas.end(); ++it)
            d.formulas << qMakePair(it.key(), it.value().toString());

        const QJsonArray sort = root.value(QLatin1String("sort")).toArray();
        for (qsizetype i = 0; i < sort.size(); ++i) {
            const QJsonObject s = sort[i].toObject();
            d.sort << SortDef{Formula::parse(str(s, "by"), QStringLiteral("sort[%1]").arg(i)), flag(s, "descending")};
        }
        // The order of the array is kept in d.groups, because a group summary refers to its level
        // by number, with 0 the outermost.
        const QJsonArray groups = root.value(QLatin1String("groups")).toArray();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QJsonObject g = groups[i].toObject();
            const QString where = QStringLiteral("groups[%1]").arg(i);
            GroupDef gd;
            gd.by = Formula::parse(str(g, "by"), where + QStringLiteral(".by"));
            gd.descending = flag(g, "descending");
            gd.header = readBand(g.value(QLatin1String("header")), where + QStringLiteral(".header"), d.font);
            gd.footer = readBand(g.value(QLatin1String("footer")), where + QStringLiteral(".footer"), d.font);
            d.groups << gd;
        }
        d.reportHeader = readBand(root.value(QLatin1String("reportHeader")), QStringLiteral("reportHeader"), d.font);
        d.pageHeader = readBand(root.value(QLatin1String("pageHeader")), QStringLiteral("pageHeader"), d.font);
        d.detail = readBand(root.value(QLatin1String("detail")), QStringLiteral("detail"), d.font);
        d.pageFooter = readBand(root.value(QLatin1String("pageFooter")), QStringLiteral("pageFooter"), d.font);
        d.reportFooter = readBand(root.value(QLatin1String("reportFooter")), QStringLiteral("reportFooter"), d.font);
    } catch (const FileFault& f) {
        throw invalid(f.reason);
    } catch (const ReportError& e) {
        // The number is passed on, so an unreadable formula still arrives as ErrFormula and not as
        // ErrReportFileInvalid; only the text gains the file name.
        throw ReportError(e.number(), QStringLiteral("レポートファイル「%1」: %2").arg(fileName, e.text()));
    }
    return d;
}

// The file is read on every call, since its bytes are part of what a kept definition is found by.
// A hit saves the parsing, not the reading.
ReportDefinition ReportDefinition::load(const QString& path) {
    QFile f(path);
    // isFile() is false for a folder too, so a path that names one is reported as not found.
    if (!QFileInfo(path).isFile())
        throw ReportError(ErrReportFileNotFound, QStringLiteral("レポートファイル「%1」が見つかりません。").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(ErrReportFileInvalid,
                          QStringLiteral("レポートファイル「%1」を開けません: %2").arg(path, f.errorString()));
    const QByteArray json = f.readAll();
    // A print reads the same few report files again and again: each is parsed once and kept
    // with the text it was parsed from (its definition holds nothing of a run), so a file that
    // has changed in any way is parsed afresh.
    struct Parsed {
        QString path;
        QByteArray json;
        ReportDefinition def;
    };
    // Guards parsed, which is shared by all callers in the process; every access to the list has
    // to hold it.
    static QMutex mutex;
    static std::list<Parsed> parsed;  // the latest first
    constexpr size_t kKept = 16;
    {
        QMutexLocker lock(&mutex);
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            if (it->path != path || it->json != json) continue;
            // Relinks the entry at the front without copying it, which keeps the list in order of
            // last use. The definition is then copied for the caller while the lock is still held.
            parsed.splice(parsed.begin(), parsed, it);
            return parsed.front().def;
        }
    }
    // Parsed without the lock, so a long file does not hold up other threads. Two threads may then
    // parse the same text at once, which costs time but gives equal results. If this throws, the
    // list stays as it was.
    ReportDefinition def = fromJson(json, path);
    QMutexLocker lock(&mutex);
    // Removes the entry for an older text of this path, or one that another thread has added
    // meanwhile, so that a path stands in the list once.
    parsed.remove_if([&](const Parsed& p) { return p.path == path; });
    parsed.push_front({path, json, def});
    // The list grows by one entry at a time, so dropping one is enough: a 17th entry pushes out
    // the one unused for longest.
    if (parsed.size() > kKept) parsed.pop_back();
    return def;
}

// The pointers lead into def, so they hold only while def lives and its groups are not changed;
// never pass a temporary. Bands the file leaves out are listed too, so two groups give 5 + 2 * 2 =
// 9 entries.
QList<std::pair<QString, const BandDef*>> namedBands(const ReportDefinition& def) {
    QList<std::pair<QString, const BandDef*>> bands{{QStringLiteral("reportHeader"), &def.reportHeader},
                                                    {QStringLiteral("pageHeader"), &def.pageHeader},
                                                    {QStringLiteral("detail"), &def.detail},
                                                    {QStringLiteral("pageFooter"), &def.pageFooter},
                                                    {QStringLiteral("reportFooter"), &def.reportFooter}};
    for (qsizetype g = 0; g < def.groups.size(); ++g) {
        bands.append({QStringLiteral("groups[%1].header").arg(g), &def.groups[g].header});
        bands.append({QStringLiteral("groups[%1].footer").arg(g), &def.groups[g].footer});
    }
    return bands;
}

// Fields come out in the order they are first met: formulas, selection, sorts, groups, items, then
// the SQL texts.
QList<FieldKey> namedFields(const ReportDefinition& def) {
    QList<FieldKey> out;
    const auto add = [&](const FieldKey& k) {
        if (!out.contains(k)) out << k;
    };
    const auto addAll = [&](const Formula& f) {
        for (const FieldKey& k : f.fields()) add(k);
    };
    // The name is passed as the label, so a formula that cannot be read is named in the error.
    for (const auto& [name, text] : def.formulas) addAll(Formula::parse(text, name));
    // A selection of nothing but blanks counts as none and is not parsed.
    if (!def.selection.trimmed().isEmpty()) addAll(Formula::parse(def.selection, QStringLiteral("selection")));
    for (const SortDef& s : def.sort) addAll(s.by);
    for (const GroupDef& g : def.groups) addAll(g.by);
    for (const auto& band : namedBands(def))
        for (const ItemDef& it : band.second->items) addAll(it.value);
    // Jet SQL names a column table.field, either part bracketed; a bracketed name of its own (a
    // column's alias) and a quoted text are passed over whole, and a part that starts with a
    // digit is a number's.
    static const QRegularExpression column(QStringLiteral(
        R"re((?:\[([^\]]+)\]|([^\s.\[\](),=<>'"+\-*/&;]+))\.(?:\[([^\]]+)\]|([^\s.\[\](),=<>'"+\-*/&;]+))|\[[^\]]*\]|'[^']*')re"));
    QStringList sql{def.data.sql};
    for (const TableRef& t : def.data.tables) sql << t.on;
    for (const QString& text : sql)
        for (auto m = column.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch c = m.next();
            // At most one capture of each pair is filled, so joining them picks the one that
            // matched: [受注].番号 fills 1 and 4. A quoted 'a.b' or a lone [name] fills none, which
            // leaves table empty.
            const QString table = c.captured(1) + c.captured(2), field = c.captured(3) + c.captured(4);
            // For 1.5 the table part would be "1", which the digit test drops.
            if (!table.isEmpty() && !table.front().isDigit()) add(FieldKey{table, field});
        }
    return out;
}

}  // namespace report
