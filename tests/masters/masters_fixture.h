#pragma once
// Small databases for the registration screens: the settings row, the three masters and staff.
#include "app/startup_fixture.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

namespace masters_test {

using startup_test::col;
using startup_test::jigyosyoColumns;
using startup_test::jigyosyoRow;
using startup_test::makeTable;

// The three databases of the program in a temporary folder, opened as its shared handles.
struct Fixture {
    QTemporaryDir dir;
    QStringList asked;  // texts of the message boxes shown, in order
    int answer = pelkan::ui::vbYes;

    Fixture() {
        using T = jet::FieldType;
        auto& d = pelkan::dbs();
        d.DbKyuyo.close();
        d.DbSyokuin.close();
        d.DbKihon.close();
        d.DbKyuyo = jet::Database::create(dir.filePath("pelkan.mdb"));
        d.DbSyokuin = jet::Database::create(dir.filePath("syokuin.mdb"));
        d.DbKihon = jet::Database::create(dir.filePath("kihon.mdb"));
        makeTable(d.DbKyuyo, "事業所データ", jigyosyoColumns(), {jigyosyoRow()});
        const auto master = [&](const QString& table, const QString& id, const QString& name,
                                const QList<jet::FieldDef>& extra = {}) {
            jet::TableDef def;
            def.name = table;
            def.fields = QList<jet::FieldDef>{col(id, T::Long), col(name, T::Text, 50)} + extra;
            jet::IndexDef pk;
            pk.name = "PrimaryKey";
            pk.fields = {id};
            pk.primary = true;
            pk.unique = true;
            def.indexes = {pk};
            d.DbKihon.createTable(def);
        };
        master("所属マスター", "所属ID", "所属名");
        master("配属マスター", "配属ID", "配属名");
        master("銀行マスター", "銀行ID", "銀行名",
               {col("本店コード", T::Text, 10), col("支店コード", T::Text, 10), col("本店フリガナ", T::Text, 20),
                col("支店フリガナ", T::Text, 20)});
        makeTable(d.DbSyokuin, "基本情報", {col("職員ID", T::Long), col("振込銀行名", T::Text, 50)}, {});
        auto& s = pelkan::sharedSettings();
        s.AppFolder = QString(REPORTS_DIR) + "/";
        s.KyuyoDbFolder = dir.path() + "/";
        s.KihonDbFolder = dir.path() + "/";
        s.SyokuinDbFolder = dir.path() + "/";
        pelkan::ui::setMsgBoxHook([this](const pelkan::ui::MsgBoxRequest& r) {
            asked << r.text;
            const QList<int> answers = pelkan::ui::buttonAnswers(r.buttons);
            return answers.contains(answer) ? answer : answers.first();
        });
    }
    ~Fixture() {
        pelkan::ui::setMsgBoxHook({});
        auto& d = pelkan::dbs();
        d.RsWork.close();
        d.DbKyuyo.close();
        d.DbSyokuin.close();
        d.DbKihon.close();
    }
    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& kihon() { return pelkan::dbs().DbKihon; }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }
};

}  // namespace masters_test
