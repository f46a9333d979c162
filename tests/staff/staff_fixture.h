#pragma once
// Fresh delivered databases, upgraded as start-up does, opened as the shared handles.
#include "common/Databases.h"
#include "staff/SyokuinRecord.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <tuple>
#include <gtest/gtest.h>

namespace staff_test {

class StaffDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        pelkan::test::openSharedDatabases(dir_.path(), 202012);
        pelkan::staff::AddNensyoFuyoColumn();  // as the registration screen does on load
    }
    void TearDown() override {
        pelkan::test::closeSharedDatabases();
    }
    // 青木　一 (2) and 石井　二 (4), registered with the new-entry defaults.
    void addTwoEmployees() {
        for (auto [id, a, b, kana] : {std::tuple{2, "青木", "一", "ｱｵｷ"}, std::tuple{4, "石井", "二", "ｲｼｲ"}}) {
            pelkan::staff::SyokuinRecord r = pelkan::staff::InitSyokuin(id);
            r.myouji = QString::fromUtf8(a);
            r.namae = QString::fromUtf8(b);
            r.furigana = QString::fromUtf8(kana);
            ASSERT_TRUE(pelkan::staff::SaveSyokuin(r, true).ok());
        }
    }
    // Opens the two shared databases afresh: a child process killed at a commit makes its own
    // connections, none it shares with the test.
    void reopenSharedDatabases() {
        const QString kyuyoPath = kyuyo().name(), syokuinPath = syokuin().name();
        pelkan::Databases& d = pelkan::dbs();
        d.DbKyuyo.close();
        d.DbSyokuin.close();
        jet::closeParkedConnections();
        d.DbKyuyo = d.workspace.openDatabase(kyuyoPath);
        d.DbSyokuin = d.workspace.openDatabase(syokuinPath);
    }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }
    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& kihon() { return pelkan::dbs().DbKihon; }
    QVariant scalar(jet::Database& db, const QString& sql, const QVariantList& p = {}) { return db.scalar(sql, p); }

    QTemporaryDir dir_;
};

}  // namespace staff_test

namespace pelkan::staff {
// Readable failures: the fields that differ are easier to find in text.
inline void PrintTo(const SyokuinRecord& r, std::ostream* os) {
    auto c = [](const Choice& x) { return x ? QString::number(*x) : QStringLiteral("-"); };
    QStringList f{QString::number(r.id), r.myouji, r.namae, r.furigana, r.onna ? QString::number(*r.onna) : u"-"_qs,
                  r.birthday, r.syozoku, r.haizoku, r.syugyoYear, r.taisyokuYear, r.kamoku, r.ginkou, r.kouzano,
                  c(r.yokin), c(r.kinmuSyubetu), c(r.kinmuKeitai), c(r.syougai), c(r.haiguu), c(r.zaisyoku),
                  c(r.zangyo), c(r.kyuyoKeisan), c(r.zeikin), c(r.koyou), c(r.kyuyoSikyu), c(r.syoyoSikyu)};
    for (const QString& s : r.fuyou) f << s;
    f << QString::number(r.miseinen) + QString::number(r.rourei) + QString::number(r.kinrou) + QString::number(r.saigai)
             + QString::number(r.gaikoku) + QString::number(r.tokuKafu) + QString::number(r.kafufu)
             + QString::number(r.iryou) + QString::number(r.nenkin) + QString::number(r.kaigo);
    *os << f.join(u'|').toStdString();
}
}  // namespace pelkan::staff
