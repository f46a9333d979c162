#include "transfer/forms/FurikomiPrint.h"

#include "common/ByteText.h"
#include "common/ClassDatetime.h"
#include "common/Currency.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Recordset.h"
#include "platform/report/PageDesigner.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "transfer/rules/TransferFile.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::transfer {

PrintContext CurrentPrintContext() {
    const SharedSettings& s = sharedSettings();
    PrintContext c;
    c.furikomiKind = s.FurikomiKind;
    c.nendo = s.GenzaiNendo;
    c.getu = s.GenzaiGetu;
    c.kyuyoSikyuNiti = s.KyuyoSikyuNiti;
    c.syoyoSikyuDate = s.SyoyoSikyuDate;
    c.jigyosyoMei = s.JigyosyoMei;
    c.telNo = s.JigyosyoTelNo;
    c.programFolder = s.AppFolder;
    c.kyuyoPath = dbs().DbKyuyo.name();
    c.syokuinPath = dbs().DbSyokuin.name();
    c.kihonPath = dbs().DbKihon.name();
    return c;
}

QDate FurikomiDateOf(const PrintContext& c, int furikomiKind) {
    // A day the month lacks is its last day, as the pay list dates the pay; the data dialog's
    // box takes another date where the bank's differs.
    if (furikomiKind == 0) return PayDayOf(c.nendo, c.getu, c.kyuyoSikyuNiti);
    // The year of a bonus date is not compared: the slot's month decides.
    for (const QDate& d : c.syoyoSikyuDate)
        if (IsBonusDateUsed(d) && d.month() == c.getu) return d;
    return {};
}

QString NoFurikomiDateMessage(const PrintContext& c, int furikomiKind) {
    if (furikomiKind == 0)
        return u"給与支給日（%1日）では%2年%3月の振込日を決められません．［各種登録］［事業所登録］の給与支給日を確かめてください．"_s
            .arg(c.kyuyoSikyuNiti)
            .arg(c.nendo)
            .arg(c.getu);
    return u"%1月の賞与支給日が登録されていないため振込日を決められません．"_s.arg(c.getu);
}

QString EraDateText(const QDate& date) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(date.year() * 10000 + date.month() * 100 + date.day(), w);
    const QString year = w.Nen == 1 ? u"元"_s : u"%1"_s.arg(w.Nen, 2, 10, QLatin1Char('0'));
    return u"%1%2年%3月%4日"_s.arg(w.Gengou, year).arg(w.Tuki, 2, 10, QLatin1Char('0')).arg(w.Hi, 2, 10, QLatin1Char('0'));
}

QString TextFormula(const QString& name, const QString& value) {
    QString v = value;
    return name + u"='"_s + v.replace(u"'"_s, u"''"_s) + u"'"_s;
}

bool FillPrintBankNames(jet::Database& syokuin, Progress* progress) {
    jet::Transaction t(syokuin);
    syokuin.execute(u"DELETE FROM [%1]"_s.arg(tables::InsatuGinko));
    jet::Recordset rs = syokuin.openRecordset(u"SELECT [職員ID], [振込銀行名] FROM [%1]"_s.arg(tables::KihonJoho),
                                              jet::RecordsetType::Snapshot);
    const qint64 staff = syokuin.scalar(u"SELECT COUNT(*) FROM [%1]"_s.arg(tables::KihonJoho)).toLongLong();
    for (qint64 done = 0; !rs.eof(); rs.moveNext()) {
        if (!stepOn(progress, done++, staff)) return false;  // the transaction gives the table back as it was
        const QString name = rs[u"振込銀行名"_s].toString().trimmed();
        // The first line takes what fits in 24 bytes, a double-byte character never split.
        const QString first = LeftByByte(name, 24);
        syokuin.execute(u"INSERT INTO [%1] ([職員ID], [銀行名１], [銀行名２]) VALUES (?, ?, ?)"_s.arg(tables::InsatuGinko),
                        {rs[u"職員ID"_s].value(), first, name.mid(first.size())});
    }
    rs.close();
    stepOn(progress, staff, staff);  // a stop asked now reaches the report, which then writes nothing
    t.commit();
    return true;
}

std::optional<QString> OwnBankName(jet::Database& kihon) {
    jet::Recordset rs = kihon.openRecordset(u"SELECT DISTINCTROW * FROM [%1] ORDER BY [銀行ID]"_s.arg(tables::GinkoMaster),
                                            jet::RecordsetType::Snapshot);
    if (rs.eof()) return std::nullopt;
    return rs[u"銀行名"_s].toString();
}

QString PrepareForm1(report::ReportControl& rc, PrintChoice choice, const PrintContext& c, jet::Database& syokuin,
                     jet::Database& kihon, Progress* progress) {
    for (int i = 0; i <= 10; ++i) rc.DataFiles(i).clear();
    rc.Formulas(0) = TextFormula(u"IraiNin"_s, c.jigyosyoMei);
    rc.Formulas(1) = TextFormula(u"Tuki"_s, QString::number(c.getu));
    rc.Formulas(2) = u"Iraibi='　　　　年　　月　　日'"_s;
    const std::optional<QString> bank = OwnBankName(kihon);
    if (!bank) return MsgNoBank;
    rc.Formulas(3) = TextFormula(u"FurikomiGinko"_s, *bank + u"御中"_s);
    const QDate date = FurikomiDateOf(c, c.furikomiKind);
    if (!date.isValid()) return NoFurikomiDateMessage(c, c.furikomiKind);
    rc.Formulas(4) = TextFormula(u"FurikomiSitei"_s, EraDateText(date));
    if (!FillPrintBankNames(syokuin, progress)) return MsgStopped;

    const bool bonus = c.furikomiKind == 1;
    const QString kind = bonus ? u"（賞与）"_s : u"（給与）"_s;
    QStringList files;
    if (choice == PrintChoice::Irai) {
        rc.Formulas(5).clear();
        rc.ReportFileName = c.programFolder + u"銀行振込依頼書"_s + kind + u".rpt"_s;
        files = bonus ? QStringList{c.kyuyoPath, c.syokuinPath}
                      : QStringList{c.kyuyoPath, c.syokuinPath, c.kihonPath, c.kihonPath, c.kihonPath, c.syokuinPath};
    } else if (choice == PrintChoice::Tuti) {
        rc.Formulas(5) = TextFormula(u"TelNo"_s, u"TEL "_s + c.telNo);
        rc.ReportFileName = c.programFolder + u"銀行振込通知書"_s + kind + u".rpt"_s;
        files = {c.kyuyoPath, c.syokuinPath};
    } else {
        return MsgChoose;
    }
    rc.SelectionFormula = u"{%1.振込支給額} > 0"_s.arg(bonus ? tables::Syoyo : tables::Getuji);
    for (int i = 0; i < files.size(); ++i) rc.DataFiles(i) = files[i];
    rc.WindowTitle = ProductName();
    return {};
}

namespace {

struct Form2Row {
    qint32 id = 0;
    QString name, kana, bankName, kouzaNo;
    QString yokin;
    qint64 amount = 0;
    const BankRow* bank = nullptr;
};

QString yen(qint64 v) { return formatYen(v); }

QString yokinText(const QString& v) { return v == u"0"_s ? u"普通"_s : v == u"1"_s ? u"当座"_s : QString(); }

QString bankLine(const Form2Row& r) {
    if (!r.bank) return r.bankName.trimmed() + u"（銀行マスタにありません）"_s;
    const BankRow& b = *r.bank;
    return u"%1 %2　%3 %4（%5）"_s.arg(b.bankCode, b.bankKana, b.branchCode, b.branchKana, b.name.trimmed());
}

QList<Form2Row> form2Rows(jet::Database& kyuyo, jet::Database& syokuin, const QList<BankRow>& banks, int month,
                          bool bonus) {
    QHash<qint32, StaffRow> staff;
    for (const StaffRow& s : ReadStaffRows(syokuin))
        if (!staff.contains(s.id)) staff.insert(s.id, s);
    QHash<QString, const BankRow*> byName;
    for (const BankRow& b : banks)
        if (!byName.contains(BankKey(b.name))) byName.insert(BankKey(b.name), &b);
    QList<Form2Row> out;
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT [職員ID], [氏名], [振込支給額] FROM [%1] WHERE [計算月] = ? AND [振込支給額] > 0 ORDER BY [職員ID]"_s.arg(
            bonus ? tables::Syoyo : tables::Getuji),
        jet::RecordsetType::Snapshot, {month});
    for (; !rs.eof(); rs.moveNext()) {
        Form2Row r;
        r.id = qint32(rs[u"職員ID"_s].toLongLong());
        r.name = rs[u"氏名"_s].toString();
        r.amount = rs[u"振込支給額"_s].toLongLong();
        const StaffRow s = staff.value(r.id);
        r.kana = s.furigana;
        r.bankName = s.bankName;
        r.kouzaNo = s.kouzaNo.trimmed();
        r.yokin = s.yokin.isNull() ? QString() : s.yokin.toString();
        r.bank = byName.value(BankKey(s.bankName));
        out << r;
    }
    return out;
}

constexpr double kLeft = 850, kTop = 850, kWidth = 10206, kLine = 300;
// Texts keep this far inside a frame's edge, so that none is printed on it.
constexpr double kInset = 100;
constexpr double kBottom = 16838 - 850 - 400;  // the page number sits below

report::PageFont font(double size, bool bold = false) {
    report::PageFont f;
    f.name = u"ＭＳ 明朝"_s;
    f.size = size;
    f.bold = bold;
    return f;
}

class Form2Writer {
public:
    Form2Writer(const QString& title, const PrintContext& c, const QString& date, const QString& bank, bool bonus)
        : title_(title), c_(c), date_(date), bank_(bank), bonus_(bonus) {
        d_.setOrigin({kLeft, kTop});
    }

    report::ReportDocument request(const QList<Form2Row>& rows) {
        QList<Form2Row> sorted = rows;
        // Grouped by receiving bank and branch; banks the register lacks go last.
        const auto key = [](const Form2Row& r) {
            return r.bank ? r.bank->bankCode + u'\t' + r.bank->branchCode + u'\t' + BankKey(r.bank->name)
                          : u"\uffff"_s + BankKey(r.bankName);
        };
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Form2Row& a, const Form2Row& b) { return key(a) < key(b); });
        requestPage();
        qint64 count = 0, total = 0;
        for (qsizetype i = 0; i < sorted.size();) {
            const QString k = key(sorted[i]);
            need(2 * kLine);
            d_.setFont(font(9, true));
            report::shrinkToFit(
                d_.drawText({0, y_, kWidth, kLine}, bankLine(sorted[i]), report::HAlign::Left, report::VAlign::Middle, u"銀行"_s));
            y_ += kLine;
            d_.setFont(font(9));
            qint64 n = 0, sum = 0;
            for (; i < sorted.size() && key(sorted[i]) == k; ++i) {
                need(kLine);
                const Form2Row& r = sorted[i];
                const double cols[] = {0, 1100, 4100, 6700, 7500, 8600};
                d_.drawText({cols[0], y_, 1000, kLine}, QString::number(r.id), report::HAlign::Right);
                d_.drawText({cols[1] + 100, y_, 2900, kLine}, r.kana);
                d_.drawText({cols[2], y_, 2500, kLine}, r.name);
                d_.drawText({cols[3], y_, 700, kLine}, yokinText(r.yokin), report::HAlign::Center);
                d_.drawText({cols[4], y_, 1000, kLine}, r.kouzaNo, report::HAlign::Center);
                d_.drawText({cols[5], y_, kWidth - kInset - cols[5], kLine}, yen(r.amount), report::HAlign::Right,
                            report::VAlign::Middle, u"金額"_s);
                y_ += kLine;
                ++n;
                sum += r.amount;
            }
            need(kLine);
            d_.drawText({4100, y_, 3300, kLine}, u"小計　%1件"_s.arg(n), report::HAlign::Right);
            d_.drawText({8600, y_, kWidth - kInset - 8600, kLine}, yen(sum), report::HAlign::Right, report::VAlign::Middle,
                        u"小計"_s);
            d_.drawLine({0, y_ + kLine}, {kWidth, y_ + kLine}, 0.25, report::LineStyle::Dot);
            y_ += kLine * 1.5;
            count += n;
            total += sum;
        }
        need(kLine * 1.5);
        d_.setFont(font(10, true));
        d_.drawText({4100, y_, 3300, kLine * 1.5}, u"合計　%1件"_s.arg(count), report::HAlign::Right, report::VAlign::Middle,
                    u"合計件数"_s);
        d_.drawText({7400, y_, kWidth - kInset - 7400, kLine * 1.5}, yen(total), report::HAlign::Right,
                    report::VAlign::Middle, u"合計金額"_s);
        d_.drawBox({0, y_, kWidth, kLine * 1.5}, 0.75);
        return finish();
    }

    report::ReportDocument notice(const QList<Form2Row>& rows) {
        // Four slips a page, cut along the dotted lines.
        constexpr double slip = 3600;
        const QString what = bonus_ ? u"賞与"_s : u"給与"_s;
        int onPage = 4;
        for (const Form2Row& r : rows) {
            if (onPage == 4) {
                d_.newPage();
                onPage = 0;
            }
            const double top = onPage * (slip + 250);
            d_.setFont(font(12, true));
            d_.drawText({0, top + 100, kWidth, 400}, title_, report::HAlign::Center, report::VAlign::Middle, u"表題"_s);
            d_.setFont(font(11));
            d_.drawText({300, top + 600, 6000, 400}, r.name + u"　様"_s, report::HAlign::Left, report::VAlign::Middle, u"氏名"_s);
            d_.setFont(font(9));
            d_.drawText({300, top + 1050, kWidth - 600, kLine},
                        u"%1月分の%2を下記の口座へ振り込みましたのでお知らせします。"_s.arg(c_.getu).arg(what));
            const QList<std::pair<QString, QString>> lines = {
                {u"振込日"_s, date_},
                {u"振込先"_s, bankLine(r)},
                {u"預金種別・口座番号"_s, yokinText(r.yokin) + u"　"_s + r.kouzaNo},
                {u"受取人"_s, r.kana},
            };
            double y = top + 1450;
            for (const auto& [label, value] : lines) {
                d_.drawText({500, y, 1900, kLine}, label);
                report::shrinkToFit(d_.drawText({2400, y, kWidth - 2700, kLine}, value));
                y += kLine;
            }
            d_.setFont(font(11, true));
            d_.drawText({500, y + 50, 1900, 400}, u"振込金額"_s);
            d_.drawText({2400, y + 50, 3000, 400}, u"¥"_s + yen(r.amount), report::HAlign::Right, report::VAlign::Middle,
                        u"金額"_s);
            // The requester in two lines above the telephone, beside the amount and clear of it
            // however long the business name.
            d_.setFont(font(9));
            const QStringList requester = requesterLines();
            for (int k = 0; k < 2; ++k)
                report::shrinkToFit(d_.drawText({5500, top + slip - 950 + k * kLine, kWidth - 300 - 5500, kLine},
                                                requester[k], report::HAlign::Right, report::VAlign::Middle,
                                                k == 0 ? u"依頼人"_s : u"依頼人２"_s));
            if (!c_.telNo.isEmpty())
                report::shrinkToFit(d_.drawText({5500, top + slip - 350, kWidth - 300 - 5500, kLine}, u"TEL "_s + c_.telNo,
                                                report::HAlign::Right, report::VAlign::Middle, u"電話"_s));
            d_.drawBox({0, top, kWidth, slip}, 0.75);
            if (onPage < 3) d_.drawLine({0, top + slip + 125}, {kWidth, top + slip + 125}, 0.25, report::LineStyle::Dash);
            ++onPage;
        }
        if (rows.isEmpty()) {
            d_.newPage();
            d_.drawText({0, 0, kWidth, 400}, title_ + u"：振込データはありません．"_s);
        }
        return finish();
    }

private:
    void requestPage() {
        d_.newPage();
        d_.setFont(font(14, true));
        d_.drawText({0, 0, kWidth, 500}, title_, report::HAlign::Center, report::VAlign::Middle, u"表題"_s);
        d_.setFont(font(10));
        d_.drawText({0, 500, kWidth, 350},
                    u"%1月分　%2"_s.arg(c_.getu).arg(bonus_ ? u"賞与"_s : u"給与"_s), report::HAlign::Center);
        d_.setFont(font(11));
        report::shrinkToFit(
            d_.drawText({0, 1000, 5500, 400}, bank_ + u"　御中"_s, report::HAlign::Left, report::VAlign::Middle, u"宛先"_s));
        d_.drawLine({0, 1400}, {5500, 1400});
        d_.setFont(font(9));
        const QStringList requester = requesterLines();
        report::shrinkToFit(d_.drawText({5700, 1000, kWidth - 5700, kLine}, u"依頼人　"_s + requester[0],
                                        report::HAlign::Right, report::VAlign::Middle, u"依頼人"_s));
        report::shrinkToFit(d_.drawText({5700, 1300, kWidth - 5700, kLine}, requester[1], report::HAlign::Right,
                                        report::VAlign::Middle, u"依頼人２"_s));
        d_.drawText({5700, 1600, kWidth - 5700, kLine}, u"振込指定日　"_s + date_, report::HAlign::Right,
                    report::VAlign::Middle, u"振込指定日"_s);
        d_.drawText({0, 1550, 5500, kLine}, u"下記のとおり振込をお願いいたします。"_s);
        const double head = 1950;
        const QList<std::pair<double, QString>> heads = {{kInset, u"職員ID"_s},     {1200, u"受取人（ﾌﾘｶﾞﾅ）"_s}, {4100, u"氏名"_s},
                                                         {6700, u"種別"_s},    {7500, u"口座番号"_s},        {8600, u"振込金額"_s}};
        for (const auto& [x, text] : heads) d_.drawText({x, head, 1500, kLine}, text);
        d_.drawBox({0, head, kWidth, kLine});
        y_ = head + kLine * 1.5;
    }
    // A business name of up to 40 characters goes in two lines of 20, each at its full size.
    QStringList requesterLines() const { return {c_.jigyosyoMei.left(20), c_.jigyosyoMei.mid(20)}; }
    void need(double height) {
        if (kTop + y_ + height <= kBottom) return;
        requestPage();
    }
    report::ReportDocument finish() {
        report::ReportDocument doc = d_.takeDocument();
        doc.title = ProductName();
        // Page numbers once the count is known.
        const int n = int(doc.pages.size());
        for (int i = 0; i < n; ++i) {
            report::PageItem it;
            it.name = u"頁"_s;
            it.rect = {kLeft, 16838 - 850 - 300, kWidth, 300};
            it.text = u"%1 / %2"_s.arg(i + 1).arg(n);
            it.font = font(9);
            it.align = report::HAlign::Center;
            it.valign = report::VAlign::Middle;
            doc.pages.held()[i].items << it;
        }
        return doc;
    }

    report::PageDesigner d_;
    QString title_;
    const PrintContext& c_;
    QString date_, bank_;
    bool bonus_;
    double y_ = 0;
};

}  // namespace

report::ReportDocument MakeForm2(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon, int month,
                                 int kind, int furikomiKind, const PrintContext& c) {
    const bool bonus = furikomiKind == 1;
    const QList<BankRow> banks = ReadBankRows(kihon);
    const QList<Form2Row> rows = form2Rows(kyuyo, syokuin, banks, month, bonus);
    const QDate date = FurikomiDateOf(c, furikomiKind);
    const QString what = bonus ? u"（賞与）"_s : u"（給与）"_s;
    const QString title = (kind == 0 ? u"銀行振込依頼書"_s : u"銀行振込通知書"_s) + what;
    Form2Writer w(title, c, date.isValid() ? EraDateText(date) : QString(), OwnBankName(kihon).value_or(QString()), bonus);
    return kind == 0 ? w.request(rows) : w.notice(rows);
}

}  // namespace pelkan::transfer
