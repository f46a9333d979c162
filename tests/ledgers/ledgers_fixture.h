#pragma once
// Delivered databases brought up to date as start-up does, a processing month, staff and
// the year's salary, bonus and year-end rows, for the ledger and summary prints.
#include "app/MDIFormTop.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "ledgers/rules/Ledgers.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "support/StoredText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failures: texts as UTF-8.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ledgers_test {

using namespace Qt::StringLiterals;

class LedgerDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pelkan::test::openSharedDatabases(dir.path(), 202012);
        ASSERT_FALSE(pelkan::app::EnsureKeisanTukiColumn(pelkan::dbs().DbKyuyo).has_value());
        settings(2020, 12, 25);
        kihon().execute(u"INSERT INTO 所属マスター (所属ID, 所属名) VALUES (1, '総務')"_s);
        kihon().execute(u"INSERT INTO 所属マスター (所属ID, 所属名) VALUES (2, '営業')"_s);
        pelkan::ui::setMsgBoxHook([this](const pelkan::ui::MsgBoxRequest& r) {
            boxes << r.text;
            return int(pelkan::ui::vbOK);
        });
    }
    void TearDown() override {
        pelkan::ui::setMsgBoxHook({});
        pelkan::test::closeSharedDatabases();
    }
    // The processing month, pay day and bonus dates (month, day; 0 leaves a date unset).
    void settings(int year, int month, int payDay, const QList<std::pair<int, int>>& bonus = {}, int meisai = 20,
                  int nenmatu = 0) {
        QString sql = u"UPDATE 事業所データ SET 事業所名 = '北海''商店', 現在年度 = ?, 現在月 = ?, 給与支給日 = ?, 明細数 = ?, 年末調整区分 = ?"_s;
        QVariantList p{year, month, payDay, meisai, nenmatu};
        const QString digits = u"１２３４５６"_s;
        for (int i = 0; i < 6; ++i) {
            sql += u", 賞与支給日%1（月） = ?, 賞与支給日%1（日） = ?"_s.arg(digits[i]);
            if (i < bonus.size()) p << bonus[i].first << bonus[i].second;
            else p << 0 << 0;
        }
        kyuyo().execute(sql, p);
        auto& s = pelkan::sharedSettings();
        s = pelkan::SharedSettings{};
        pelkan::LoadJigyosyoData();
        s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = dir.path() + u'/';
        s.MeisaiSu = meisai;
        s.AppFolder = reportFolder() + u'/';
    }
    pelkan::ledgers::LedgerContext ctx() const { return pelkan::ledgers::LedgerContext::fromSettings(); }

    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }
    jet::Database& kihon() { return pelkan::dbs().DbKihon; }

    void staff(int id, const QString& sei, const QString& mei, const QString& kana, const QString& syozoku,
               int zaisyoku = 0, const QVariant& birth = u"S50/06/01"_s, const QVariant& joined = u"2010/04/01"_s) {
        syokuin().execute(u"INSERT INTO 基本情報 (職員ID, 名字, 名前, ﾌﾘｶﾞﾅ, 所属名, 生年月日, 入職年月日) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                          {id, sei, mei, kana, syozoku, birth, joined});
        syokuin().execute(u"INSERT INTO 計算区分 (職員ID, 在職状況) VALUES (?, ?)"_s, {id, zaisyoku});
    }
    // A salary (給与（月次）) or bonus (賞与) row: taxable pay, social insurance, tax and a few lines.
    void pay(const QString& table, int id, int month, const QString& syozoku, qint64 kazei, qint64 syaho, qint64 tax,
             const QString& haizoku = {}) {
        kyuyo().execute(u"INSERT INTO ["_s + table + u"] (職員ID, 氏名, 計算月, 所属名, 配属名, 課税対象額, 社会保険計, 所得税, 扶養者数, "
                        u"支給1, 控除1, 差引支給額, 振込支給額, 現金支給額) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 0)"_s,
                        {id, u"職員%1"_s.arg(id), month, syozoku, haizoku, kazei, syaho, tax, kazei + syaho, syaho + tax,
                         kazei - tax, kazei - tax});
    }
    void salary(int id, int month, const QString& syozoku = u"総務"_s, qint64 kazei = 200000) {
        pay(u"給与（月次）"_s, id, month, syozoku, kazei, 30000, 5000);
    }
    void bonus(int id, int month, const QString& syozoku = u"総務"_s, qint64 kazei = 400000) {
        pay(u"賞与"_s, id, month, syozoku, kazei, 60000, 20000);
    }
    void nencho(int id, const QString& syozoku, qint64 nenzei, qint64 kajo, int utidasi = 0, qint64 gensen = 60000) {
        kyuyo().execute(u"INSERT INTO 年調 (職員ID, 氏名, 所属名, 差引年税額, 差引超過不足額, 打出区分, 源泉所得税計, 年調) "
                        u"VALUES (?, ?, ?, ?, ?, ?, ?, '調整')"_s,
                        {id, u"職員%1"_s.arg(id), syozoku, nenzei, kajo, utidasi, gensen});
    }
    // Rows of a query, each as its columns joined by '|' (Null as '-').
    QStringList rows(const QString& sql) {
        QStringList out;
        jet::Recordset rs = kyuyo().openRecordset(sql, jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                if (jet::isNull(v)) cols << u"-"_s;
                else if (v.typeId() == QMetaType::Bool) cols << (v.toBool() ? u"-1"_s : u"0"_s);
                else cols << pelkan::test::storedText(v);
            }
            out << cols.join(u'|');
        }
        return out;
    }
    QString reportFolder() const { return QStringLiteral(TEST_DATA_DIR "/../../data/reports"); }

    QTemporaryDir dir;
    QStringList boxes;
};

// The text of a PDF with the blanks taken out: pdftotext spaces the letters as laid.
inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(u"[\\s　]"_s));
}

// The lines of a PDF as laid, each with its runs of blanks made one space: the columns of a
// row stay apart.
inline QStringList pdfLines(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(20000)) return {};
    QStringList out;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (const QString s = line.simplified(); !s.isEmpty()) out << s;
    return out;
}

}  // namespace ledgers_test
