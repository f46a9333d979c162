#include "staff/SyokuinRecord.h"

#include "common/ClassDatetime.h"
#include "common/Databases.h"
#include "common/RecordHelpers.h"
#include "common/TableNames.h"
#include "platform/db/Expression.h"
#include "platform/db/JetError.h"

#include <QRegularExpression>
#include <limits>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

const std::array<const char*, 8> kFuyouColumns{"老人扶養", "同居老親等", "その他扶養者", "特定扶養者",
                                               "特別障害者", "同居特別障害者", "一般障害者", "年少扶養親族"};

namespace {

QString conv(const QString& text, const char* formula) {
    return jet::Expression::parse(QString::fromUtf8(formula)).evaluate(QHash<QString, QVariant>{{u"T"_s, text}}).toString();
}

// A coded column shown through its options: the stored code when it is one of them.
Choice codeIn(const QVariant& v, std::initializer_list<int> codes) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    const int c = v.toInt();
    for (int k : codes)
        if (k == c) return c;
    return std::nullopt;
}

bool isTrue(const QVariant& v) { return v.isValid() && !v.isNull() && v.toInt() != 0; }

QString storedDateText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    const std::optional<qint32> d = ReadDate(v.toString());
    return d ? LongEraText(*d) : QString();
}

// A count box: its whole number, or none when the text is not a number.
std::optional<qint64> countOf(const QString& text) {
    bool ok = false;
    const double d = ToNarrow(text).trimmed().toDouble(&ok);
    if (!ok || d < 0 || d > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint64(d);
}

QVariant choiceValue(const Choice& c) { return c ? QVariant(qint16(*c)) : QVariant(); }

// One table's columns: name and value; a column whose value is invalid is not written.
using Columns = QList<QPair<QString, QVariant>>;

void writeRow(jet::Database& db, const QString& table, qint32 id, const Columns& cols, bool sinki) {
    if (sinki) db.execute(u"INSERT INTO ["_s + table + u"] ([職員ID]) VALUES (?)"_s, {id});
    QStringList sets;
    QVariantList params;
    for (const auto& [name, value] : cols) {
        if (!value.isValid()) continue;
        sets << u'[' + name + u"] = ?"_s;
        params << value;
    }
    params << id;
    if (sets.isEmpty()) sets << u"[職員ID] = [職員ID]"_s;
    db.execute(u"UPDATE ["_s + table + u"] SET "_s + sets.join(u", "_s) + u" WHERE [職員ID] = ?"_s, params);
    if (db.recordsAffected() != 1)
        throw jet::JetError(3021, table + u" に職員番号 "_s + QString::number(id) + u" の行がありません。"_s);
}


}  // namespace

QString ToNarrow(const QString& text) { return conv(text, "StrConv(T, 8)"); }
QString ToNarrowKana(const QString& text) { return conv(text, "StrConv(StrConv(T, 16), 8)"); }

std::optional<qint32> ReadDate(const QString& text, bool twoDigitYears) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    qint32 d = 0;
    if (!DatetimeObj().ParseDate(text, d)) return std::nullopt;
    // The older screens read a short year as the calendar's own, as the system did then.
    if (twoDigitYears && d / 10000 < 100) {
        static const QRegularExpression shortYear(u"^\\s*\\d{1,2}\\D"_s);
        if (ToNarrow(text).contains(shortYear)) d += (d / 10000 < 30 ? 2000 : 1900) * 10000;
    }
    return d;
}

QString LongEraText(qint32 yyyymmdd) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(yyyymmdd, w);
    if (w.Gengou.isEmpty() || w.Nen <= 0) return {};
    return u"%1%2年%3月%4日"_s.arg(w.Gengou).arg(w.Nen).arg(w.Tuki).arg(w.Hi);
}

QString ShortEraText(qint32 yyyymmdd) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(yyyymmdd, w);
    if (w.Ryakugo.isEmpty() || w.Nen <= 0) return {};
    return u"%1%2/%3/%4"_s.arg(w.Ryakugo)
        .arg(w.Nen, 2, 10, QChar(u'0'))
        .arg(w.Tuki, 2, 10, QChar(u'0'))
        .arg(w.Hi, 2, 10, QChar(u'0'));
}

std::optional<qint32> ParseSyokuinId(const QString& text) {
    const QString t = ToNarrow(text).trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 0x7F) return std::nullopt;
    bool ok = false;
    const qint32 v = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

SyokuinRecord InitSyokuin(qint32 id) {
    SyokuinRecord r;
    r.id = id;
    r.onna = true;
    r.kamoku = u"俸給"_s;
    r.syougai = 0;
    r.haiguu = 0;
    r.fuyou.fill(u"0"_s);
    r.zaisyoku = 0;
    r.zangyo = 1;
    r.kyuyoKeisan = 0;
    r.zeikin = 1;
    r.koyou = 1;
    r.iryou = true;
    r.nenkin = true;
    r.kaigo = false;
    r.kyuyoSikyu = 1;
    r.syoyoSikyu = 1;
    r.kinmuSyubetu = 0;
    r.kinmuKeitai = 0;
    return r;
}

std::optional<SyokuinRecord> LoadSyokuin(qint32 id) {
    jet::Recordset rs = dbs().DbSyokuin.openRecordset(
        u"SELECT * FROM ((%1 INNER JOIN %2 ON %1.職員ID = %2.職員ID) "
        u"INNER JOIN %3 ON %1.職員ID = %3.職員ID) "
        u"INNER JOIN %4 ON %1.職員ID = %4.職員ID WHERE %1.職員ID = ?"_s.arg(tables::KihonJoho, tables::HoninKubun,
                                                                       tables::KazokuKubun, tables::KeisanKubun),
        jet::RecordsetType::Snapshot, {id});
    if (rs.eof()) return std::nullopt;
    const auto v = [&rs](const char* name) {
        const int i = rs.fieldIndex(QString::fromUtf8(name));
        return i < 0 ? QVariant() : rs.value(i);
    };
    const auto text = [&v](const char* name) { return v(name).toString(); };
    SyokuinRecord r;
    r.id = id;
    r.myouji = text("名字");
    r.namae = text("名前");
    r.furigana = text("ﾌﾘｶﾞﾅ");
    r.onna = isTrue(v("性別")) || v("性別").isNull();
    r.birthday = storedDateText(v("生年月日"));
    r.yuubinno = text("郵便番号");
    r.jusyo1 = text("住所１");
    r.jusyo2 = text("住所２");
    r.telno = text("自宅電話");
    r.syozoku = text("所属名");
    r.haizoku = text("配属名");
    r.syugyoYear = storedDateText(v("入職年月日"));
    r.taisyokuYear = storedDateText(v("退職年月日"));
    r.kamoku = v("支払科目").isNull() ? u"俸給"_s : text("支払科目");
    r.ginkou = text("振込銀行名");
    r.kouzano = text("振込口座番号");
    r.yokin = (v("預金種別").isNull() || v("預金種別").toInt() != 0) ? 1 : 0;
    r.kinmuSyubetu = codeIn(v("勤務種別"), {0, 1, 2});
    r.kinmuKeitai = (v("勤務形態").isNull() || v("勤務形態").toInt() != 0) ? 1 : 0;

    r.miseinen = isTrue(v("未成年"));
    r.syougai = codeIn(v("障害者"), {0, 1, 2});
    r.rourei = isTrue(v("老年者"));
    r.kinrou = isTrue(v("勤労学生"));
    r.saigai = isTrue(v("災害者"));
    r.gaikoku = isTrue(v("外国人"));
    r.tokuKafu = isTrue(v("特寡婦"));
    r.kafufu = isTrue(v("寡夫婦"));

    r.haiguu = codeIn(v("配偶者"), {0, 1, 2, 3});
    for (size_t i = 0; i < kFuyouColumns.size(); ++i) {
        const QVariant c = v(kFuyouColumns[i]);
        r.fuyou[i] = c.isNull() || !c.isValid() ? u"0"_s : QString::number(c.toLongLong());
    }

    r.zaisyoku = codeIn(v("在職状況"), {0, 1, 2, 3});
    r.zangyo = v("残業計算").toInt() == 1 && !v("残業計算").isNull() ? 1 : 0;
    r.kyuyoKeisan = codeIn(v("給与計算"), {0, 1, 2, 3});
    const int zei = v("税金欄").toInt();
    r.zeikin = (zei == 1 || zei == 2) && !v("税金欄").isNull() ? zei : 0;
    r.koyou = codeIn(v("雇用保険"), {0, 1, 2, 3});
    r.iryou = v("医療保険").toInt() == 1;
    r.nenkin = v("年金").toInt() == 1;
    r.kaigo = v("介護保険").toInt() == 1;
    r.kyuyoSikyu = codeIn(v("給与支給"), {0, 1, 2, 3, 4});
    r.syoyoSikyu = codeIn(v("賞与支給"), {0, 1, 2, 3, 4, 5});
    return r;
}

bool CheckKafu(const SyokuinRecord& rec, QString* why) {
    if (rec.onna == false && rec.kafufu) {
        if (why) *why = u"寡婦には該当しません。"_s;
        return false;
    }
    return true;
}

bool ExistsSameName(const QString& myouji, const QString& namae, qint32 id) {
    const QVariant n = dbs().DbSyokuin.scalar(
        u"SELECT COUNT(*) FROM %1 WHERE 名字 = ? AND 名前 = ? AND 職員ID <> ?"_s.arg(tables::KihonJoho),
        {myouji, namae, id});
    return n.toInt() > 0;
}

SaveResult SaveSyokuin(const SyokuinRecord& rec, bool sinki, const StaffProfile& profile) {
    SaveResult res;
    res.outcome = SaveOutcome::Refused;
    if (rec.myouji.isEmpty() || rec.id <= 0) {
        res.message = u"職員番号と名字を入力して下さい．登録されていません．"_s;
        return res;
    }
    if (profile.kafuWomenOnly && !CheckKafu(rec, &res.message)) return res;
    // A code is never guessed: the user chooses it.
    if (sinki && !rec.syougai) {
        res.message = u"障害者の区分を選択して下さい．"_s;
        return res;
    }
    if (rec.kyuyoSikyu == kNoSplit || rec.syoyoSikyu == kNoSplit) {
        res.message = (rec.kyuyoSikyu == kNoSplit ? u"給与"_s : u"賞与"_s) + u"の振込の端数を選択して下さい．"_s;
        return res;
    }

    // Dates: an empty birth date keeps the stored one, empty joining and retirement dates
    // store Null; any other text must read as a date.
    QVariant birthday;
    if (!rec.birthday.trimmed().isEmpty()) {
        const auto d = ReadDate(rec.birthday, profile.twoDigitYears);
        if (!d || ShortEraText(*d).isEmpty()) {
            res.message = u"正しい生年月日を入力して下さい．"_s;
            return res;
        }
        birthday = ShortEraText(*d);
    }
    const auto gregorian = [&res, &profile](const QString& text, const QString& caption, QVariant& out) {
        if (text.trimmed().isEmpty()) {
            out = QVariant(QMetaType(QMetaType::QString));  // Null
            return true;
        }
        const auto d = ReadDate(text, profile.twoDigitYears);
        const QString era = d ? ShortEraText(*d) : QString();
        if (!d || era.isEmpty()) {
            res.message = u"正しい"_s + caption + u"を入力して下さい．"_s;
            return false;
        }
        out = profile.hireDates == HireDateForm::Era ? era : u"%1/%2/%3"_s.arg(*d / 10000).arg(*d / 100 % 100).arg(*d % 100);
        return true;
    };
    QVariant syugyo, taisyoku;
    if (!gregorian(rec.syugyoYear, u"就職年月日"_s, syugyo)) return res;
    if (!gregorian(rec.taisyokuYear, u"退職年月日"_s, taisyoku)) return res;
    std::array<qint64, 8> counts{};
    for (size_t i = 0; i < counts.size(); ++i) {
        const auto c = countOf(rec.fuyou[i]);
        if (!c) {
            res.message = u"扶養の人数は数字で入力して下さい．"_s;
            return res;
        }
        counts[i] = *c;
    }

    if (!sinki) {
        try {
            const auto stored = LoadSyokuin(rec.id);
            if (stored && *stored == rec) {
                res.outcome = SaveOutcome::Unchanged;
                return res;
            }
        } catch (const jet::JetError&) {
        }
    }

    const auto nullText = [](const QString& s) { return QVariant(s); };
    Columns kihon{{u"名字"_s, rec.myouji},
                  {u"名前"_s, nullText(rec.namae)},
                  {u"ﾌﾘｶﾞﾅ"_s, profile.narrowFurigana ? ToNarrowKana(rec.furigana) : rec.furigana},
                  {u"性別"_s, rec.onna ? QVariant(*rec.onna) : QVariant()},
                  {u"生年月日"_s, birthday},
                  {u"郵便番号"_s, rec.yuubinno},
                  {u"住所１"_s, rec.jusyo1},
                  {u"住所２"_s, rec.jusyo2},
                  {u"自宅電話"_s, rec.telno},
                  {u"所属名"_s, rec.syozoku},
                  {u"配属名"_s, rec.haizoku},
                  {u"入職年月日"_s, syugyo},
                  {u"退職年月日"_s, taisyoku},
                  {u"支払科目"_s, rec.kamoku},
                  {u"振込銀行名"_s, rec.ginkou},
                  {u"振込口座番号"_s, rec.kouzano},
                  {u"預金種別"_s, choiceValue(rec.yokin)},
                  {u"勤務種別"_s, choiceValue(rec.kinmuSyubetu)},
                  {u"勤務形態"_s, choiceValue(rec.kinmuKeitai)}};
    Columns honin{{u"未成年"_s, rec.miseinen}, {u"障害者"_s, choiceValue(rec.syougai)},
                  {u"老年者"_s, rec.rourei},   {u"勤労学生"_s, rec.kinrou},
                  {u"災害者"_s, rec.saigai},   {u"外国人"_s, rec.gaikoku},
                  {u"特寡婦"_s, rec.tokuKafu}, {u"寡夫婦"_s, rec.kafufu}};
    Columns kazoku{{u"配偶者"_s, choiceValue(rec.haiguu)}};
    for (size_t i = 0; i < counts.size(); ++i) kazoku.append({QString::fromUtf8(kFuyouColumns[i]), counts[i]});
    Columns keisan{{u"在職状況"_s, choiceValue(rec.zaisyoku)},
                   {u"残業計算"_s, choiceValue(rec.zangyo)},
                   {u"給与計算"_s, choiceValue(rec.kyuyoKeisan)},
                   {u"税金欄"_s, qint16(rec.zeikin.value_or(0))},
                   {u"雇用保険"_s, qint16(rec.koyou.value_or(0))},
                   {u"医療保険"_s, qint16(rec.iryou ? 1 : 0)},
                   {u"年金"_s, qint16(rec.nenkin ? 1 : 0)},
                   {u"介護保険"_s, qint16(rec.kaigo ? 1 : 0)},
                   {u"給与支給"_s, choiceValue(rec.kyuyoSikyu)},
                   {u"賞与支給"_s, qint16(rec.syoyoSikyu.value_or(5))}};

    jet::Database& db = dbs().DbSyokuin;
    try {
        jet::Transaction tr(db);
        writeRow(db, tables::KihonJoho, rec.id, kihon, sinki);
        writeRow(db, tables::HoninKubun, rec.id, honin, sinki);
        writeRow(db, tables::KazokuKubun, rec.id, kazoku, sinki);
        writeRow(db, tables::KeisanKubun, rec.id, keisan, sinki);
        tr.commit();
    } catch (const jet::JetError& e) {
        res.outcome = SaveOutcome::Failed;
        res.message = u"職員データを登録できませんでした．\r\n"_s + e.text();
        return res;
    }
    try {
        SetNenchoMityosei(rec.id);
    } catch (const jet::JetError& e) {
        res.outcome = SaveOutcome::Failed;
        res.message = u"職員データは登録しましたが，年調を未調整にできませんでした．\r\n"_s + e.text();
        return res;
    }
    res.outcome = SaveOutcome::Saved;
    return res;
}

bool ExistKyuyoData(qint32 id) {
    const QVariant n = dbs().DbKyuyo.scalar(
        u"SELECT COUNT(*) AS 支給数 FROM [%1] WHERE 職員ID = ? AND (支給合計 > 0 OR 控除合計 > 0)"_s.arg(tables::Getuji),
        {id});
    return n.toInt() > 0;
}

bool DeleteSyokuin(qint32 id, QString* why) {
    jet::Database& db = dbs().DbSyokuin;
    try {
        jet::Transaction tr(db);
        for (const QString& t : {tables::KihonJoho, tables::HoninKubun, tables::KazokuKubun, tables::KeisanKubun})
            db.execute(u"DELETE FROM [%1] WHERE [職員ID] = ?"_s.arg(t), {id});
        tr.commit();
    } catch (const jet::JetError& e) {
        if (why) *why = u"職員データを削除できませんでした．\r\n"_s + e.text();
        return false;
    }
    try {
        dbs().DbKyuyo.execute(u"DELETE FROM %1 WHERE 職員ID = ?"_s.arg(tables::Nencho), {id});
    } catch (const jet::JetError& e) {
        if (why) *why = u"職員データは削除しましたが，年調のデータを削除できませんでした．\r\n"_s + e.text();
        return false;
    }
    return true;
}

void AddNensyoFuyoColumn() {
    try {
        jet::Database& db = dbs().DbSyokuin;
        if (!db.hasField(tables::KazokuKubun, u"年少扶養親族"_s)) {
            jet::FieldDef f;
            f.name = u"年少扶養親族"_s;
            f.type = jet::FieldType::Long;
            db.appendField(tables::KazokuKubun, f);
        }
    } catch (const jet::JetError&) {
        // An older staff database without the table: the load then fails on its own.
    }
}

namespace {
std::vector<ListEntry> entries(jet::Database& db, const QString& sql, const QVariantList& params = {}) {
    std::vector<ListEntry> out;
    jet::Recordset rs = db.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.value(1).isNull()) continue;
        out.push_back({rs.value(1).toString(), qint32(rs.value(0).toLongLong())});
    }
    return out;
}
}  // namespace

std::vector<ListEntry> LoadGinkoList() {
    return entries(dbs().DbKihon,
                   u"SELECT 銀行ID, 銀行名 FROM %1 ORDER BY 本店コード, 支店コード, 銀行名"_s.arg(tables::GinkoMaster));
}
std::vector<ListEntry> LoadHaizokuList() {
    return entries(dbs().DbKihon, u"SELECT 配属ID, 配属名 FROM %1 ORDER BY 配属ID"_s.arg(tables::HaizokuMaster));
}
std::vector<ListEntry> LoadSyozokuList() {
    return entries(dbs().DbKihon, u"SELECT 所属ID, 所属名 FROM %1 ORDER BY 所属ID"_s.arg(tables::SyozokuMaster));
}

const std::array<QString, 4>& SikyuSplitEntries() {
    static const std::array<QString, 4> e{u"全額"_s, u"百円未満"_s, u"千円未満"_s, u"万円未満"_s};
    return e;
}

std::vector<ListEntry> FillNameList(const NameListQuery& q) {
    QStringList where;
    QVariantList params;
    // Literal comparisons (no Like), so that * ? # [ typed by the user are plain characters.
    if (q.kana) {
        where << u"Left(ﾌﾘｶﾞﾅ, Len(?)) = ?"_s;
        params << *q.kana << *q.kana;
    } else {
        if (!q.syozoku.isEmpty()) {
            where << u"所属名 = ?"_s;
            params << q.syozoku;
        }
        if (!q.haizoku.isEmpty()) {
            where << u"配属名 = ?"_s;
            params << q.haizoku;
        }
    }
    QString sql = u"SELECT 職員ID, 名字, 名前 FROM %1"_s.arg(tables::KihonJoho);
    if (!where.isEmpty()) sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += u" ORDER BY 職員ID"_s;
    std::vector<ListEntry> out;
    jet::Recordset rs = dbs().DbSyokuin.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.value(1).toString() + u"　"_s + rs.value(2).toString(), qint32(rs.value(0).toLongLong())});
    return out;
}

}  // namespace pelkan::staff
