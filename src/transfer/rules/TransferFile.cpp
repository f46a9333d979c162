#include "transfer/rules/TransferFile.h"

#include "common/BankText.h"
#include "common/FileHelpers.h"
#include "common/TableNames.h"
#include "platform/db/Expression.h"
#include "platform/db/Bulk.h"
#include "platform/shell/Desktop.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace pelkan::transfer {

namespace {

LogOpener& logOpener() {
    static LogOpener opener = [](const QString& path) {
        const QStringList cmd = shell::openCommandFor(path);
        if (!cmd.isEmpty()) QProcess::startDetached(cmd.first(), cmd.mid(1));
    };
    return opener;
}

// The error list is code page 932; a character it cannot hold is named by its code instead.
QByteArray logBytes(const QList<Finding>& findings) {
    QByteArray out;
    for (const Finding& f : findings) {
        QString line;
        for (char32_t c : f.line().toUcs4())
            line += text::charByteWidth(c) ? QString::fromUcs4(&c, 1) : u"U+%1"_s.arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper();
        out += text::encodeCp932(line) + "\r\n";
    }
    return out;
}

// ASCII and half-width katakana, which almost every field holds, map straight to their byte;
// anything else goes through the code page's converter.
QByteArray singleByte(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) out += char(u);
        else if (u >= 0xFF61 && u <= 0xFF9F) out += char(u - 0xFF61 + 0xA1);
        else return text::encodeCp932(text);
    }
    return out;
}

// The bank's file holds every employee's account: the clerks' mode, replaced whole or not at all,
// and a failure says which file and why (a full disk, a folder that takes no writes).
void writeWhole(const QString& path, const QByteArray& bytes) {
    try {
        shell::replaceFileSynced(path, bytes);
    } catch (const shell::FileError& e) {
        throw text::TextFileError(e.text());
    }
}

// The list of the last build emptied; a list already empty (most builds find nothing) is left
// as it is, which spares a run the synced replace of a file that would not change.
void emptyLog(const QString& path) {
    const QFileInfo f(path);
    if (f.isFile() && !f.isSymLink() && f.size() == 0) return;
    writeWhole(path, {});
}

QByteArray blankRecord(char kind) {
    QByteArray r(RecordSize, ' ');
    r[0] = kind;
    return r;
}

// The banks' characters hold the half-width space only.
QString withoutLeadingSpaces(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') ++i;
    return text.mid(i);
}

void put(QByteArray& record, int from, const QByteArray& field) {
    Q_ASSERT(from - 1 + field.size() <= RecordSize);
    record.replace(from - 1, field.size(), field);
}

}  // namespace

TransferError::TransferError(const QString& title, const QString& message)
    : std::runtime_error(message.toStdString()), boxes_{{title, message}} {}

TransferError& TransferError::then(const QString& title, const QString& message) {
    boxes_.append({title, message});
    return *this;
}

// Bank names compare trimmed, upper-cased and half-width, as the register keys them.
QString BankKey(const QString& name) {
    static const jet::Expression e = jet::Expression::parse(u"Trim(StrConv(T, 9))"_s);
    return e.evaluate(QHash<QString, QVariant>{{u"T"_s, name}}).toString();
}

qint64 TransferMonth::total() const {
    qint64 t = 0;
    for (const TransferRow& r : rows) t += r.amount;
    return t;
}

QByteArray TransferFile::bytes() const {
    QByteArray out;
    out.reserve(RecordSize * (data.size() + 3));
    out += header;
    for (const QByteArray& r : data) out += r;
    out += trailer;
    out += end;
    return out;
}

bool IsDigits(const QString& text, int length) {
    if (text.size() != length) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

namespace {

// The half-width voiced and semi-voiced marks belong to the letter before them.
bool isSoundMark(QChar c) { return c == u'\uFF9E' || c == u'\uFF9F'; }

qsizetype fieldCut(const QString& value, int width) {
    int used = 0;
    qsizetype cut = 0;
    for (qsizetype i = 0; i < value.size();) {
        const char32_t c = value.at(i).isHighSurrogate() && i + 1 < value.size()
                               ? QChar::surrogateToUcs4(value.at(i), value.at(i + 1))
                               : char32_t(value.at(i).unicode());
        const int w = text::charByteWidth(c);
        if (w == 0) text::encodeCp932(value);  // throws, naming the character
        if (used + w > width) break;
        used += w;
        i += c > 0xFFFF ? 2 : 1;
        cut = i;
    }
    // ｶﾞ cut after ｶ would read ｶ: the letter goes with its mark.
    while (cut > 0 && cut < value.size() && isSoundMark(value.at(cut))) --cut;
    return cut;
}

}  // namespace

QString fieldPart(const QString& value, int width) { return value.left(fieldCut(value, width)); }

QByteArray textField(const QString& value, int width) {
    QByteArray out = singleByte(QStringView(value).left(fieldCut(value, width)));
    out.append(width - out.size(), ' ');
    return out;
}

QString FindingsText(const QList<Finding>& findings, const QString& logPath) {
    // A message box holds a screenful; the file holds them all.
    constexpr int kShown = 15;
    QStringList lines;
    for (qsizetype i = 0; i < findings.size() && i < kShown; ++i) lines << findings[i].ident + findings[i].message;
    if (findings.size() > kShown) lines << u"ほか %1 件"_s.arg(findings.size() - kShown);
    return lines.join(u"\r\n"_s) + u"\r\n\r\n一覧は次のファイルにあります．\r\n"_s + QDir::toNativeSeparators(logPath);
}

QByteArray zeroField(qint64 value, int width) {
    return QByteArray::number(value).rightJustified(width, '0', true);
}

QByteArray MakeHeaderRecord(int kind, const DepositSettings& d, const QDate& furikomiDate) {
    const auto fail = [] { return TransferError(u"エラー"_s, u"ヘッダレコードの作成に失敗しました．"_s); };
    const QString code = d.itakuCode.trimmed();
    if ((kind != KindSalary && kind != KindBonus) || !furikomiDate.isValid() || code.isEmpty() || code.size() > 10
        || !IsDigits(code, code.size()) || !IsDigits(d.bankCode, 4) || !IsDigits(d.branchCode, 3)
        || !IsDigits(d.kouzaNo, 7) || (d.kouzaKind != 1 && d.kouzaKind != 2 && d.kouzaKind != 4))
        throw fail();
    QByteArray r = blankRecord('1');
    put(r, 2, QByteArray::number(kind));
    put(r, 4, "0");
    put(r, 5, zeroField(code.toLongLong(), 10));
    const BankText name = ToBankText(d.itakuName);
    if (!name.ok()) throw TransferError(u"エラー"_s, BankTextRefusal(u"委託者名"_s, name.refused) + u"．"_s);
    put(r, 15, textField(withoutLeadingSpaces(name.text), 40));
    put(r, 55, zeroField(furikomiDate.month(), 2) + zeroField(furikomiDate.day(), 2));
    put(r, 59, d.bankCode.toLatin1());
    put(r, 78, d.branchCode.toLatin1());
    put(r, 96, QByteArray::number(d.kouzaKind));
    put(r, 97, d.kouzaNo.toLatin1());
    return r;
}

namespace {

// A bank's fields as every employee paid through it has them: converted and cut once, for a
// month of thousands of employees at a few banks.
struct BankFields {
    bool bankCodeOk = false, branchCodeOk = false;
    struct Kana {
        bool blank = false;  // nothing typed
        char32_t refused = 0;
        QString text;        // in the banks' characters, from its first letter
        QString kept;        // the part its field keeps
        bool cut = false;
        QByteArray field;    // space-padded to its width
    } bankKana, branchKana;
    QByteArray front;  // the record's bytes 2 to 42: codes and readings, then the four spaces
};

// Converted, checked and cut as a data record takes a reading (blank or refused: no field).
BankFields::Kana readingFor(const QString& value, int width) {
    BankFields::Kana k;
    const BankText t = ToBankText(value);
    k.blank = value.trimmed().isEmpty();
    k.refused = t.refused;
    k.text = withoutLeadingSpaces(t.text);
    if (k.blank || !t.ok()) return k;
    const qsizetype cut = fieldCut(k.text, width);
    k.kept = k.text.left(cut);
    qsizetype end = k.text.size();
    while (end > 0 && k.text.at(end - 1) == u' ') --end;
    k.cut = k.kept.size() < end;
    k.field = singleByte(k.kept);
    k.field.append(width - k.field.size(), ' ');
    return k;
}

BankFields bankFieldsOf(const BankRow& b) {
    BankFields f;
    f.bankCodeOk = IsDigits(b.bankCode, 4);
    f.branchCodeOk = IsDigits(b.branchCode, 3);
    f.bankKana = readingFor(b.bankKana, 15);
    f.branchKana = readingFor(b.branchKana, 15);
    if (f.bankCodeOk && f.branchCodeOk && !f.bankKana.field.isEmpty() && !f.branchKana.field.isEmpty())
        f.front = textField(b.bankCode, 4) + f.bankKana.field + textField(b.branchCode, 3) + f.branchKana.field
                  + QByteArray(4, ' ');
    return f;
}

}  // namespace

DataRecords MakeDataRecords(const QList<TransferRow>& rows, const QList<BankRow>& banks,
                            const QList<StaffRow>& staff) {
    DataRecords out;
    QHash<qint32, const StaffRow*> byId;
    byId.reserve(staff.size());
    for (const StaffRow& s : staff)
        if (!byId.contains(s.id)) byId.insert(s.id, &s);
    QHash<QString, const BankRow*> byName;
    for (const BankRow& b : banks) {
        const QString key = BankKey(b.name);
        if (!byName.contains(key)) byName.insert(key, &b);
    }
    QHash<QString, QString> keys;
    QHash<const BankRow*, BankFields> bankFields;
    const auto refuse = [&](qint32 id, const QString& ident, const QString& message) {
        out.findings.append({ident, message});
        out.ok = false;
        if (out.refused.isEmpty() || out.refused.last() != id) out.refused.append(id);
    };
    out.records.reserve(rows.size());
    for (const TransferRow& t : rows) {
        const QString id = QString::number(t.id);
        const StaffRow* s = byId.value(t.id);
        if (!s) {
            refuse(t.id, id, u"の職員データが見つかりませんでした｡ "_s);
            continue;
        }
        // The clerk finds a refused employee by his number and his name; the texts are made only
        // for a finding.
        const auto person = [&] {
            const QString name = s->name.trimmed().isEmpty() ? s->furigana.trimmed() : s->name.trimmed();
            return name.isEmpty() ? id : id + u' ' + name;
        };
        const auto who = [&] { return u"（職員ID %1）"_s.arg(person()); };
        // Employees share a few banks: each name is keyed once.
        auto key = keys.constFind(s->bankName);
        if (key == keys.constEnd()) key = keys.insert(s->bankName, BankKey(s->bankName));
        const BankRow* b = byName.value(*key);
        if (!b) {
            refuse(t.id, s->furigana, u"さんの銀行マスタが見つかりませんでした｡"_s + who());
            continue;
        }
        auto fields = bankFields.constFind(b);
        if (fields == bankFields.constEnd()) fields = bankFields.insert(b, bankFieldsOf(*b));
        const BankFields& bf = *fields;
        bool refused = false;
        const auto fail = [&](const QString& ident, const QString& message) {
            refuse(t.id, ident, message);
            refused = true;
        };
        // Money must never go to a wrong account: every field that routes it is checked.
        if (!bf.bankCodeOk) fail(s->bankName, u"の銀行コードが4桁になっていません｡"_s + who());
        if (!bf.branchCodeOk) fail(s->bankName, u"の支店コードが3桁になっていません｡"_s + who());
        const QString kouza = s->kouzaNo.trimmed();
        if (kouza.isEmpty()) fail(person(), u"の口座番号が入力されていません｡"_s);
        else if (!IsKouzaNo(kouza))
            fail(person(), u"の口座番号が7桁以内の数字になっていません｡"_s);
        const QString yokin = s->yokin.isNull() || !s->yokin.isValid() ? QString() : s->yokin.toString();
        const bool knownKind = !s->yokin.isNull() && s->yokin.isValid() && (yokin == u"0"_s || yokin == u"1"_s);
        if (!knownKind) fail(person(), u"の預金種別が普通・当座のどちらでもありません｡"_s);
        if (t.amount > MaxAmount) fail(person(), u"の振込額が10桁を超えています｡"_s);
        // A bank matches the account holder's name and the bank by these: none may be blank, and
        // each is brought into the banks' characters or refused. A space before a reading would
        // move it in its field, so the reading is written from its first letter.
        const auto kana = [&](const BankFields::Kana& k, const auto& ident, const QString& what, const auto& tail) {
            if (k.blank) fail(ident(), u"の"_s + what + u"が入力されていません｡"_s + tail());
            else if (k.refused) fail(ident(), u"の"_s + BankTextRefusal(what, k.refused) + u"｡"_s + tail());
        };
        const auto bankName = [&] { return s->bankName; };
        const auto none = [] { return QString(); };
        kana(bf.bankKana, bankName, u"本店フリガナ"_s, who);
        kana(bf.branchKana, bankName, u"支店フリガナ"_s, who);
        const BankFields::Kana furigana = readingFor(s->furigana, 30);
        kana(furigana, person, u"フリガナ"_s, none);
        if (refused) continue;
        // A name longer than its field is cut, and the list says whose and to what.
        const auto cut = [&](const BankFields::Kana& k, int width, const QString& ident, const QString& what,
                             const QString& tail) {
            out.findings.append({ident, u"の%1は%2バイトに収まらないため「%3」と書きました｡%4"_s.arg(what).arg(width).arg(k.kept, tail)});
        };
        if (bf.bankKana.cut) cut(bf.bankKana, 15, s->bankName, u"本店フリガナ"_s, who());
        if (bf.branchKana.cut) cut(bf.branchKana, 15, s->bankName, u"支店フリガナ"_s, who());
        if (furigana.cut) cut(furigana, 30, person(), u"フリガナ"_s, QString());

        QByteArray r;
        r.reserve(RecordSize);
        r += '2';
        r += bf.front;
        r += yokin == u"0"_s ? '1' : '2';
        r += zeroField(kouza.toLongLong(), kKouzaNoDigits);
        r += furigana.field;
        r += zeroField(t.amount, 10);
        r += '0';
        r += zeroField(t.id, 10);
        r += "0000000000";
        r.append(RecordSize - r.size(), ' ');
        Q_ASSERT(r.size() == RecordSize);
        out.records.append(r);
        out.total += t.amount;
    }
    return out;
}

QByteArray MakeTrailerRecord(qint64 count, qint64 total) {
    QByteArray r = blankRecord('8');
    put(r, 2, zeroField(count, 6));
    put(r, 8, zeroField(total, 12));
    return r;
}

QByteArray MakeEndRecord() { return blankRecord('9'); }

// The three readings go forward once through their rows, each field by its place.
TransferMonth ReadTransferMonth(jet::Database& kyuyo, int kind, int month) {
    TransferMonth m;
    m.kind = kind;
    m.month = month;
    const QString& table = kind == KindBonus ? tables::Syoyo : tables::Getuji;
    jet::Reader r = jet::Reader::open(
        kyuyo, u"SELECT [職員ID], [振込支給額] FROM [%1] WHERE [計算月] = ? AND [振込支給額] > 0 ORDER BY [職員ID]"_s.arg(table),
        {month});
    for (; !r.eof(); r.moveNext()) m.rows.append({qint32(r.toLongLong(0)), r.toLongLong(1)});
    return m;
}

QList<StaffRow> ReadStaffRows(jet::Database& syokuin) {
    QList<StaffRow> out;
    jet::Reader r = jet::Reader::open(
        syokuin,
        u"SELECT [職員ID], [ﾌﾘｶﾞﾅ], [振込銀行名], [振込口座番号], [預金種別], [名字], [名前] FROM [%1]"_s.arg(tables::KihonJoho));
    for (; !r.eof(); r.moveNext())
        out.append({qint32(r.toLongLong(0)), r.toString(1), r.toString(2), r.toString(3), r.value(4),
                    (r.toString(5) + u"　"_s + r.toString(6)).trimmed()});
    return out;
}

QList<BankRow> ReadBankRows(jet::Database& kihon) {
    QList<BankRow> out;
    jet::Reader r = jet::Reader::open(
        kihon, u"SELECT [銀行名], [本店コード], [支店コード], [本店フリガナ], [支店フリガナ] FROM [%1]"_s.arg(tables::GinkoMaster));
    for (; !r.eof(); r.moveNext()) out.append({r.toString(0), r.toString(1), r.toString(2), r.toString(3), r.toString(4)});
    return out;
}

// Each installation its own list: another installation's run never empties the one a message
// just named.
QString ginkoLogPath() { return shell::joinPath(InstallationDataFolder(), u"GinkoLog.txt"_s); }

void setLogOpener(LogOpener opener) { logOpener() = std::move(opener); }

TransferFile MakeFurikomiData(int kind, const DepositSettings& d, const QDate& furikomiDate,
                              const TransferMonth& month, jet::Database& syokuin, jet::Database& kihon) {
    const QList<StaffRow> staff = ReadStaffRows(syokuin);
    const QList<BankRow> banks = ReadBankRows(kihon);
    TransferFile f;
    f.header = MakeHeaderRecord(kind, d, furikomiDate);
    const auto dataFailed = [] { return TransferError(u"エラー"_s, u"データレコードの作成に失敗しました．"_s); };
    const QString log = ginkoLogPath();
    emptyLog(log);
    if (month.rows.isEmpty())
        throw TransferError(u"データエラー"_s, u"振込データは存在しませんでした．"_s).then(u"エラー"_s, dataFailed().message());
    DataRecords data = MakeDataRecords(month.rows, banks, staff);
    if (data.records.size() > MaxRecords) {
        data.findings.append({QString::number(data.records.size()), u"件は1ファイルに入る件数を超えています｡"_s});
        data.ok = false;
    }
    if (data.total > MaxTotal) {
        data.findings.append({QString::number(data.total), u"円は合計金額の12桁を超えています｡"_s});
        data.ok = false;
    }
    if (!data.findings.isEmpty()) {
        writeWhole(log, logBytes(data.findings));
        logOpener()(log);
    }
    // The clerk reads why in the program, not only in the list the system may open.
    if (!data.ok) throw TransferError(u"エラー"_s, dataFailed().message() + u"\r\n\r\n"_s + FindingsText(data.findings, log));
    f.data = std::move(data.records);
    f.total = data.total;
    f.findings = std::move(data.findings);
    f.trailer = MakeTrailerRecord(f.data.size(), f.total);
    f.end = MakeEndRecord();
    return f;
}

void WriteFurikomiFile(const QString& path, const TransferFile& file) { writeWhole(path, file.bytes()); }

}  // namespace pelkan::transfer
