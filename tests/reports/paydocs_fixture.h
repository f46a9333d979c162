#pragma once
// Delivered databases brought up to date as start-up does, with a processing month, staff,
// the month's salary and bonus rows and item captions for the pay document prints.
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "items/ModuleMeisai.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "support/RecordedBoxes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace paydocs_test {

using namespace Qt::StringLiterals;

class PayDocDb : public ::testing::Test, public pelkan::test::RecordedBoxes {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pelkan::test::openSharedDatabases(dir.path(), 202005);
        kyuyo().execute(u"UPDATE 事業所データ SET 事業所名 = '北海''商店', 現在年度 = 2020, 現在月 = 5, 給与支給日 = 25, "
                        u"支払区分 = 0, 賞与支給日１（月） = 6, 賞与支給日１（日） = 30, 明細数 = 24"_s);
        auto& s = pelkan::sharedSettings();
        s = pelkan::SharedSettings{};
        pelkan::LoadJigyosyoData();
        s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = dir.path() + u'/';
        s.MeisaiSu = 24;
        s.AppFolder = programFolder() + u'/';
        recordBoxes();
        kihon().execute(u"INSERT INTO 所属マスター (所属ID, 所属名) VALUES (1, '総務')"_s);
        kihon().execute(u"INSERT INTO 所属マスター (所属ID, 所属名) VALUES (2, '営業')"_s);
    }
    void TearDown() override {
        stopBoxes();
        pelkan::test::closeSharedDatabases();
    }
    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }
    jet::Database& kihon() { return pelkan::dbs().DbKihon; }

    // An employee of the staff tables (在職状況 0 在職, 賞与支給 5 no bonus).
    void staff(int id, const QString& sei, const QString& mei, const QVariant& kana, const QString& syozoku,
               int zaisyoku = 0, int syoyo = 1) {
        syokuin().execute(u"INSERT INTO 基本情報 (職員ID, 名字, 名前, ﾌﾘｶﾞﾅ, 所属名) VALUES (?, ?, ?, ?, ?)"_s,
                          {id, sei, mei, kana, syozoku});
        syokuin().execute(u"INSERT INTO 計算区分 (職員ID, 在職状況, 賞与支給) VALUES (?, ?, ?)"_s, {id, zaisyoku, syoyo});
    }
    // A salary or bonus row of the month with pay lines, deduction lines and the totals they give.
    void row(const QString& table, int id, int month, const QString& name, const QString& syozoku,
             const QList<int>& sikyu, const QList<int>& kojo, int furikomi = -1) {
        QStringList cols{u"職員ID"_s, u"計算月"_s, u"氏名"_s, u"所属名"_s};
        QVariantList v{id, month, name, syozoku};
        int s = 0, k = 0;
        for (int i = 0; i < sikyu.size(); ++i) {
            cols << u"支給"_s + QString::number(i + 1);
            v << sikyu[i];
            s += sikyu[i];
        }
        for (int i = 0; i < kojo.size(); ++i) {
            cols << u"控除"_s + QString::number(i + 1);
            v << kojo[i];
            k += kojo[i];
        }
        const int net = s - k, transfer = furikomi < 0 ? net : furikomi;
        cols << u"支給合計"_s << u"控除合計"_s << u"差引支給額"_s << u"振込支給額"_s << u"現金支給額"_s;
        v << s << k << net << transfer << net - transfer;
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << u"?"_s;
        kyuyo().execute(u"INSERT INTO ["_s + table + u"] ("_s + cols.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u")"_s, v);
    }
    void line(const QString& table, int m, const QVariant& caption, int syubetu = 0) {
        kyuyo().execute(u"UPDATE ["_s + table + u"] SET 印刷明細項目名 = ?, 給与種別 = ? WHERE 明細項目 = ?"_s, {caption, syubetu, m});
    }
    void kintai(int k, const QVariant& caption, int syubetu = 0, int nyuryoku = 1) {
        kyuyo().execute(u"UPDATE 勤怠登録テーブル SET 勤怠項目名 = ?, 勤怠種別 = ?, 入力区分 = ? WHERE 勤怠項目番号 = ?"_s,
                        {caption, syubetu, nyuryoku, k});
    }
    // Payslips of 30 items, switched as the business settings switch them: the layout's lines
    // move and the month's columns are added.
    void thirtyItems() {
        QString why;
        ASSERT_TRUE(pelkan::items::SwitchMeisaiCount(30, &why)) << why.toStdString();
        pelkan::sharedSettings().MeisaiSu = pelkan::GetMeisaiCount();
    }
    QString programFolder() const { return QStringLiteral(TEST_DATA_DIR "/../../data/reports"); }

    QTemporaryDir dir;
};

// The text of a PDF's page (0: every page) with the blanks taken out: pdftotext spaces the
// letters out as they were laid.
inline QString pdfText(const QString& pdf, int page = 0) {
    QStringList args{u"-layout"_s};
    if (page > 0) args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    args << pdf << u"-"_s;
    QProcess p;
    p.start(u"pdftotext"_s, args);
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(u"[\\s　]"_s));
}

}  // namespace paydocs_test
