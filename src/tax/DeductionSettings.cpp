#include "tax/DeductionSettings.h"

#include "common/BoxMessages.h"
#include "common/Currency.h"
#include "common/StoreRow.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "tax/KisoKojo.h"

using namespace Qt::StringLiterals;

namespace pelkan::tax {

const QList<SettingsBox>& kyuyoFuyoBoxes() {
    static const QList<SettingsBox> boxes{
        {u"甲欄扶養控除"_s, u"控除額（配偶者，扶養，基礎）"_s, BoxKind::Yen},
        {u"乙欄扶養控除"_s, u"控除額（基礎）"_s, BoxKind::Yen},
        {u"乙主賃掛率"_s, u"乙主賃掛率"_s, BoxKind::Factor},
        {u"乙従賃掛率"_s, u"乙従賃掛率"_s, BoxKind::Factor},
    };
    return boxes;
}

QString kouKojoCaption(int year) {
    return year >= firstKisoKojoYear() ? u"控除額（配偶者，扶養）"_s : u"控除額（配偶者，扶養，基礎）"_s;
}

const QList<SettingsBox>& nenchoKisoBoxes() {
    static const QList<SettingsBox> boxes = [] {
        const QStringList labels{
            u"基礎控除額"_s,
            u"同居特別障害者に当たる人がいる"_s,
            u"同居障害者以外の特別障害者に当たる人がいる"_s,
            u"一般障害者，一般寡夫婦又は勤労学生に当たる人がいる"_s,
            u"特別寡婦に当たる人がいる"_s,
            u"老年者に当たる人がいる"_s,
            u"同居老親等に当たる人がいる"_s,
            u"特定扶養親族に当たる人がいる"_s,
            u"老人控除対象配偶者又は同居老親等以外の老人扶養親族に当たる人がいる"_s,
        };
        QList<SettingsBox> out;
        for (int i = 0; i < labels.size(); ++i)
            out.append({u"控除"_s + QString::number(i), labels[i], BoxKind::Man});
        return out;
    }();
    return boxes;
}

namespace {

// Digits with grouping commas and one decimal point. A lone point is the "###.#" picture of
// zero, so it reads as 0. A whole-number box keeps a typed point too, so that "1.5" is refused
// as a fraction instead of read as 15.
struct Parsed {
    bool wellFormed = false;  // only allowed characters
    bool hasDigit = false;
    // The number typed; none past what the currency type holds.
    std::optional<Currency> amount;
    int places = 0;  // decimals typed, trailing zeros aside
};

Parsed parse(BoxKind, const QString& text) {
    Parsed p;
    QString digits;
    bool point = false;
    QString decimals;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            if (point) decimals += c;
            p.hasDigit = true;
        } else if (c == u',') {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else {
            return p;
        }
    }
    while (decimals.endsWith(u'0')) decimals.chop(1);
    p.places = int(decimals.size());
    p.wellFormed = true;
    if (digits == u"."_s) {
        p.hasDigit = true;
        digits = u"0"_s;
    }
    if (p.hasDigit) {
        // Leading zeros are no digits of the number.
        qsizetype lead = 0;
        while (lead + 1 < digits.size() && digits[lead] == u'0' && digits[lead + 1] != u'.') ++lead;
        p.amount = currencyOfText(QStringView(digits).mid(lead));
    }
    return p;
}

qint64 maxOf(BoxKind kind) { return kind == BoxKind::Man ? kManMax : kYenMax; }
// The decimals a box's column keeps as typed: the factors one, as they are shown.
int placesOf(BoxKind kind) { return kind == BoxKind::Factor ? 1 : 0; }
// A number past what a box of whole yen or 万円 takes.
bool pastMax(const Parsed& p, BoxKind kind) { return !p.amount || *p.amount > Currency::fromYen(maxOf(kind)); }

}  // namespace

TypedState checkTyped(BoxKind kind, const QString& text) {
    const Parsed p = parse(kind, text);
    if (!p.wellFormed) return TypedState::Invalid;
    if (!p.hasDigit) return TypedState::Intermediate;
    if (kind == BoxKind::Factor ? !p.amount : pastMax(p, kind)) return TypedState::Invalid;
    // A fraction where the column keeps fewer places stays on view, to be refused as it is left.
    if (p.places > placesOf(kind)) return TypedState::Intermediate;
    return TypedState::Acceptable;
}

namespace {
QString wholeRangeMessage(const SettingsBox& box) {
    return u"「"_s + box.label + u"」は 0 から "_s + jet::fn::format(maxOf(box.kind), u"#,##0"_s).toString() +
           u" までの整数で入力してください。"_s;
}
}  // namespace

QVariant boxValue(const SettingsBox& box, const QString& text, QString* error) {
    const Parsed p = parse(box.kind, text.trimmed());
    if (!p.wellFormed || !p.hasDigit || (box.kind == BoxKind::Factor && !p.amount)) {
        if (error) *error = u"「"_s + box.label + u"」に数値を入力してください。"_s;
        return {};
    }
    if (QString why = leaveRefusal(box, text); !why.isEmpty()) {
        if (error) *error = std::move(why);
        return {};
    }
    // A factor's column is a real: the decimal typed goes as the real nearest it.
    if (box.kind == BoxKind::Factor) return columnValueOf(*p.amount);
    if (pastMax(p, box.kind)) {
        if (error) *error = wholeRangeMessage(box);
        return {};
    }
    // No fraction is left here (refused above): the whole yen are the number.
    return p.amount->toYen(Rounding::TowardZero);
}

QString leaveRefusal(const SettingsBox& box, const QString& text) {
    const Parsed p = parse(box.kind, text.trimmed());
    if (!p.wellFormed || !p.hasDigit || p.places <= placesOf(box.kind)) return {};
    return box.kind == BoxKind::Factor ? TooManyPlacesMessage(box.label, placesOf(box.kind)) : wholeRangeMessage(box);
}

QString leaveFormat(BoxKind kind, const QString& text, const QString& factorFormat) {
    if (kind == BoxKind::Man) return text;
    const Parsed p = parse(kind, text.trimmed());
    if (!p.wellFormed || !p.hasDigit || !p.amount) return text;
    return jet::fn::format(columnValueOf(*p.amount), kind == BoxKind::Yen ? u"#,###,##0"_s : factorFormat).toString();
}

struct DeductionSettings::RowSpec {
    const QString& table;
    const QList<SettingsBox>& boxes;
    QString yenFormat;  // the load shows amounts so; 万円 as stored
};

void DeductionSettings::open(const RowSpec& row) {
    rs_ = db_.openRecordset(u"SELECT * FROM ["_s + row.table + u"] WHERE [ID] = 1;"_s, jet::RecordsetType::Dynaset);
    if (rs_.eof()) {
        rs_.addNew();
        rs_.setValue(u"ID"_s, 1);
    } else {
        rs_.edit();
    }
}

QStringList DeductionSettings::load(const RowSpec& row) {
    discard();
    const bool fresh = [&] {
        open(row);
        return rs_.editMode() == jet::EditMode::AddNew;
    }();
    loaded_ = fresh ? LoadedRow::none() : LoadedRow::of(rs_);
    QStringList texts;
    for (const SettingsBox& box : row.boxes) {
        const QVariant v = fresh ? QVariant(0) : rs_.value(box.column);
        if (jet::isNull(v)) {
            texts << QString();  // an empty stored value shows as an empty box
        } else if (box.kind == BoxKind::Man) {
            texts << QString::number(v.toLongLong());
        } else {
            texts << jet::fn::format(v, box.kind == BoxKind::Yen ? row.yenFormat : u"###.0"_s).toString();
        }
    }
    return texts;
}

SaveResult DeductionSettings::save(const RowSpec& row, const QStringList& texts) {
    const QString failed = row.table + u"を保存できませんでした。\n"_s;
    QVariantList values;
    for (int i = 0; i < row.boxes.size(); ++i) {
        QString why;
        const QVariant v = boxValue(row.boxes[i], i < texts.size() ? texts[i] : QString(), &why);
        if (!v.isValid()) return {false, failed + why};
        values << v;
    }
    RowColumns columns;
    for (int i = 0; i < row.boxes.size(); ++i) columns.putValue(row.boxes[i].column, values[i]);
    const RowPlace place{row.table, {u"ID"_s}, {1}};
    try {
        for (;;) {
            const StoredRow s = storeRow(db_, place, columns, loaded_);
            // The row held open for editing is given up either way: the store wrote the row.
            discard();
            if (!s.otherClerk) {
                loaded_ = LoadedRow();
                return {};
            }
            // Asked with the transaction rolled back: nobody waits on this clerk's answer.
            if (AskOtherClerk(askYesNo_, QString(), row.table) == OtherClerkChoice::SeeTheirs) return {false, {}, true};
            // Hers over the row as she was told of it.
            loaded_ = s.stored;
        }
    } catch (const jet::JetError& e) {
        discard();
        return {false, failed + e.text()};
    }
}

void DeductionSettings::discard() {
    if (rs_.isOpen()) {
        try {
            if (rs_.editMode() != jet::EditMode::None) rs_.cancelUpdate();
            rs_.close();
        } catch (const jet::JetError&) {
            // The row is given up either way.
        }
    }
}

QStringList DeductionSettings::LoadKyuyoFuyo() { return load({tables::KyuyoFuyo, kyuyoFuyoBoxes(), u"#,##0"_s}); }
SaveResult DeductionSettings::SaveKyuyoFuyo(const QStringList& texts) {
    return save({tables::KyuyoFuyo, kyuyoFuyoBoxes(), {}}, texts);
}
QStringList DeductionSettings::LoadNenchoKiso() { return load({tables::NenchoKiso, nenchoKisoBoxes(), {}}); }
SaveResult DeductionSettings::SaveNenchoKiso(const QStringList& texts) {
    return save({tables::NenchoKiso, nenchoKisoBoxes(), {}}, texts);
}

}  // namespace pelkan::tax
