#pragma once
// Delivered databases brought up to date as start-up does, with two departments and three
// employees of mixed pay account and pay type, one of them moved to another department since
// the month's row was saved; the month's salary (May) and bonus (June) rows.
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "items/ModuleMeisai.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageBox.h"
#include "reports/paydocs_fixture.h"
#include "support/DeliveredDatabases.h"
#include "support/RecordedBoxes.h"
#include "support/StoredText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace summary_test {

using namespace Qt::StringLiterals;

class SummaryDb : public ::testing::Test, public pelkan::test::RecordedBoxes {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pelkan::test::openSharedDatabases(dir.path(), 202005);
        kyuyo().execute(u"UPDATE 事業所データ SET 事業所名 = '北海''商店', 現在年度 = 2020, 現在月 = 5, 給与支給日 = 25, "
                        u"支払区分 = 0, 仕様番号 = 200, 明細数 = 20, 賞与支給日１（月） = 6, 賞与支給日１（日） = 30, "
                        u"社保個人料率 = 4100, 社保事業主料率 = 4100, 介護保険料率 = 445, 賞与年金料率 = 6790, "
                        u"児童拠出金 = 90, 社保保険料上限額 = 2000000, 年金上限額 = 1500000"_s);
        loadSettings();
        recordBoxes();

        kintai(1, u"出勤日数"_s, 1);
        kintai(2, u"残業時間"_s, 3);
        kintai(3, u"有給休暇"_s, 6);
        kintai(4, u"使わない項目"_s, 0);
        line(u"給与明細テーブル"_s, 1, u"基本給"_s);
        line(u"給与明細テーブル"_s, 2, u"通勤手当"_s, 2);
        line(u"給与明細テーブル"_s, 3, u"臨時手当"_s, 5);
        line(u"給与明細テーブル"_s, 21, u"健康保険"_s, 1);
        line(u"給与明細テーブル"_s, 22, u"所得税"_s);
        line(u"賞与明細テーブル"_s, 1, u"賞与"_s);
        line(u"賞与明細テーブル"_s, 21, u"健康保険"_s);

        // 青木: 俸給 月給, regular, employment insurance, health with care, pension.
        staff(1, u"俸給"_s, u"総務"_s, 0, 0, 1, 1, 1, 1);
        // 石井: 賃金 時給, 嘱託, aged insured, health without care, pension.
        staff(2, u" 賃金 "_s, u"営業"_s, 2, 2, 2, 1, 1, 0);
        // 上田: 俸給 日給, part-time, accident insurance only; moved to 営業 after May was saved.
        staff(3, u"俸給"_s, u"営業"_s, 1, 1, 3, 0, 0, 0);

        monthRow(u"給与（月次）"_s, 1, 5, u"青木　一"_s, u"総務"_s, {20, 1.4, 1.25}, {300000, 10000, 5000}, {15000, 8000},
                 0, 292000);
        monthRow(u"給与（月次）"_s, 2, 5, u"石井　二"_s, u"営業"_s, {15, 2.3, 0.75}, {180000, 0, QVariant()}, {9000},
                 171000, 0);
        monthRow(u"給与（月次）"_s, 3, 5, u"上田　三"_s, u"総務"_s, {10, 0.5, QVariant()}, {100000, QVariant(), 3000},
                 {120000}, 0, 0);
        monthRow(u"賞与"_s, 1, 6, u"青木　一"_s, u"総務"_s, {}, {2345678}, {100000}, 0, 2245678);
        monthRow(u"賞与"_s, 2, 6, u"石井　二"_s, u"営業"_s, {}, {2000999}, {90000}, 1910999, 0);
        monthRow(u"賞与"_s, 3, 6, u"上田　三"_s, u"総務"_s, {}, {999}, {}, 999, 0);
    }
    void TearDown() override {
        stopBoxes();
        pelkan::test::closeSharedDatabases();
    }
    void loadSettings() {
        auto& s = pelkan::sharedSettings();
        pelkan::LoadJigyosyoData();
        s.MeisaiSu = pelkan::GetMeisaiCount();
        s.AppFolder = programFolder() + u'/';
    }
    // Payslips of n items: the layout lines of n items; the month's columns of 30 items as the
    // business settings' switch to them adds them, the first time.
    void itemCount(int n) {
        if (n == 30 && !kyuyo().hasField(u"給与（月次）"_s, u"支給30"_s)) {
            QString why;
            ASSERT_TRUE(pelkan::items::SwitchMeisaiCount(30, &why)) << why.toStdString();
        }
        for (int m = 41; m <= 2 * n; ++m)
            if (kyuyo().scalar(u"SELECT COUNT(*) FROM 給与明細テーブル WHERE 明細項目 = ?"_s, {m}).toInt() == 0)
                kyuyo().execute(u"INSERT INTO 給与明細テーブル (明細項目, 計算区分, 勤怠, 課税区分, 給与種別) "
                                u"VALUES (?, 0, 0, 0, 0)"_s, {m});
        kyuyo().execute(u"UPDATE 事業所データ SET 明細数 = ?"_s, {n});
        loadSettings();
    }
    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }

    // The staff record: 支払科目, 所属名, 勤務種別, 給与計算, 雇用保険, 医療保険, 年金, 介護保険.
    void staff(int id, const QVariant& kamoku, const QString& syozoku, const QVariant& kinmu, const QVariant& keisan,
               const QVariant& koyo, const QVariant& iryo, const QVariant& nenkin, const QVariant& kaigo) {
        syokuin().execute(u"INSERT INTO 基本情報 (職員ID, 名字, 支払科目, 所属名, 勤務種別) VALUES (?, ?, ?, ?, ?)"_s,
                          {id, u"職員"_s, kamoku, syozoku, kinmu});
        syokuin().execute(u"INSERT INTO 計算区分 (職員ID, 在職状況, 給与計算, 雇用保険, 医療保険, 年金, 介護保険) "
                          u"VALUES (?, 0, ?, ?, ?, ?, ?)"_s,
                          {id, keisan, koyo, iryo, nenkin, kaigo});
    }
    // A month row; the totals follow from the lines given (an empty line adds nothing).
    void monthRow(const QString& table, int id, int month, const QString& name, const QVariant& syozoku,
                  const QVariantList& kintaiValues, const QVariantList& sikyu, const QVariantList& kojo,
                  qint64 genkin, qint64 furikomi) {
        QStringList cols{u"職員ID"_s, u"計算月"_s, u"氏名"_s, u"所属名"_s};
        QVariantList v{id, month, name, syozoku};
        auto put = [&](const QString& stem, const QVariantList& values) {
            qint64 sum = 0;
            for (int i = 0; i < values.size(); ++i) {
                cols << stem + QString::number(i + 1);
                v << values[i];
                sum += values[i].toLongLong();
            }
            return sum;
        };
        put(u"勤怠"_s, kintaiValues);
        const qint64 s = put(u"支給"_s, sikyu), k = put(u"控除"_s, kojo);
        cols << u"支給合計"_s << u"控除合計"_s << u"差引支給額"_s << u"振込支給額"_s << u"現金支給額"_s;
        v << s << k << s - k << furikomi << genkin;
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << u"?"_s;
        kyuyo().execute(u"INSERT INTO ["_s + table + u"] ("_s + cols.join(u", "_s) + u") VALUES ("_s +
                            marks.join(u", "_s) + u")"_s,
                        v);
    }
    void line(const QString& table, int m, const QVariant& caption, int syubetu = 0) {
        kyuyo().execute(u"UPDATE ["_s + table + u"] SET 印刷明細項目名 = ?, 給与種別 = ? WHERE 明細項目 = ?"_s,
                        {caption, syubetu, m});
    }
    void kintai(int k, const QVariant& caption, int nyuryoku) {
        kyuyo().execute(u"UPDATE 勤怠登録テーブル SET 勤怠項目名 = ?, 入力区分 = ? WHERE 勤怠項目番号 = ?"_s,
                        {caption, nyuryoku, k});
    }
    // A cell of 部門別集計 as stored; "<null>" for an empty one.
    QString cell(const QString& dept, int bunrui, int komoku, const QString& column) {
        jet::Recordset rs = kyuyo().openRecordset(
            u"SELECT ["_s + column + u"] FROM 部門別集計 WHERE 所属名 = ? AND 分類番号 = ? AND 項目番号 = ?"_s,
            jet::RecordsetType::Snapshot, {dept, bunrui, komoku});
        if (rs.eof()) return u"<no row>"_s;
        return rs.value(0).isNull() ? u"<null>"_s : rs.value(0).toString();
    }
    // A figure of 部門別集計保険 as stored; "<null>" for an empty one.
    QString hoken(const QString& dept, const QString& column) {
        jet::Recordset rs = kyuyo().openRecordset(u"SELECT ["_s + column + u"] FROM 部門別集計保険 WHERE 所属名 = ?"_s,
                                                  jet::RecordsetType::Snapshot, {dept});
        if (rs.eof()) return u"<no row>"_s;
        return rs.value(0).isNull() ? u"<null>"_s : pelkan::test::storedText(rs.value(0));
    }
    QString programFolder() const { return QStringLiteral(TEST_DATA_DIR "/../../data/reports"); }

    QTemporaryDir dir;
};

// A PDF's text with the blanks taken out, as the pay document tests read theirs.
using paydocs_test::pdfText;

}  // namespace summary_test
