// What another clerk of the group puts beside the data before a start: notes of a restore that
// name files outside the data folder, leftovers of other names, links, databases holding code of
// their own, and code lines of other forms in pelkan.ini. The start refuses each by name and
// changes nothing outside the program's folders.
#include "app/DataSwitch.h"
#include "app/IniFile.h"
#include "app/MenuServices.h"
#include "app/RestoreSwap.h"
#include "app/Startup.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/JetError.h"
#include "platform/db/Native.h"
#include "platform/db/UseLock.h"
#include "platform/text/Cp932.h"
#include "platform/ui/MessageBox.h"
#include "support/PlantedFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

struct PlantedStart : ::testing::Test {
    QTemporaryDir dir;
    QString data, outside;
    void SetUp() override {
        sharedSettings() = SharedSettings{};
        dbs().workspace.close();
        qputenv("XDG_DATA_HOME", dir.filePath("xdg").toUtf8());
        data = dir.path() + "/data/";
        outside = dir.path() + "/home-a/";
        QDir().mkpath(data);
        makeDeliveredDatabases(data, 202405);
        iniLines(folderLines());
        test::plantFile(outside + ".bashrc", "A's shell settings", 0600);
        test::plantFile(outside + "letter.txt", "A's own letter", 0600);
        test::plantFile(outside + "pelkan.mdb", "A's own backup", 0600);
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) {
            ADD_FAILURE() << "unexpected box: " << r.text.toStdString();
            return ui::buttonAnswers(r.buttons).first();
        });
    }
    void TearDown() override {
        ui::setMsgBoxHook({});
        dbs().workspace.close();
    }
    QStringList folderLines() const { return {"[PELKAN] = " + data, "[SYOKUIN] = " + data, "[KIHON] = " + data}; }
    void iniLines(const QStringList& lines) { text::writeCp932Lines(dir.path() + "/pelkan.ini", lines); }
    std::optional<QString> start() {
        dbs().workspace.close();
        jet::closeParkedConnections();
        sharedSettings() = SharedSettings{};
        return OpenStartupDatabases(dir.path());
    }
};

QByteArray note(const QByteArray& state, const QString& live, const QString& staged, const QString& kept) {
    return "pelkan-restore 1\n" + state + "\n" + (live + u'\t' + staged + u'\t' + kept).toUtf8() + "\n";
}

// A note of a restore is acted on only as the program writes it: the databases of the data
// folders with the program's own suffixes. Every other one is refused by name before anything
// is renamed or removed, and the start does not go on with data it cannot vouch for.
TEST_F(PlantedStart, ARestoreNoteNamingAnythingElseIsRefusedAndTouchesNothing) {
    const QString live = data + "pelkan.mdb";
    const struct Case {
        const char* name;
        std::function<void(PlantedStart&)> plant;
    } cases[] = {
        {"a swap naming a file of the clerk's home, replaced by the planter's file",
         [](PlantedStart& f) {
             test::plantFile(f.data + "mine", "B's file");
             test::plantFile(swapNotePath(f.data), note("swap", f.outside + ".bashrc", f.data + "mine", f.outside + ".bashrc.pelkan-keep"));
         }},
        {"a done swap naming the clerk's letter and backup as the copies to delete",
         [](PlantedStart& f) {
             test::plantFile(swapNotePath(f.data),
                             note("done", f.outside + "pelkan.mdb", f.outside + "pelkan.mdb.pelkan-new", f.outside + "letter.txt"));
         }},
        {"a path through the parent folder",
         [&](PlantedStart& f) {
             const QString up = f.data + "../home-a/pelkan.mdb";
             test::plantFile(swapNotePath(f.data), note("done", up, up + ".pelkan-new", up + ".pelkan-keep"));
         }},
        {"a file of the folder that is no database",
         [&](PlantedStart& f) {
             const QString other = f.data + "pelkan.ini";
             test::plantFile(swapNotePath(f.data), note("done", other, other + ".pelkan-new", other + ".pelkan-keep"));
         }},
        {"the database with a kept copy elsewhere",
         [&](PlantedStart& f) { test::plantFile(swapNotePath(f.data), note("swap", live, live + ".pelkan-new", f.outside + "letter.txt")); }},
        {"a state the program never writes",
         [&](PlantedStart& f) { test::plantFile(swapNotePath(f.data), note("undo", live, live + ".pelkan-new", live + ".pelkan-keep")); }},
        {"the note a link to a note elsewhere",
         [&](PlantedStart& f) {
             test::plantFile(f.outside + "note", note("swap", live, live + ".pelkan-new", live + ".pelkan-keep"));
             test::plantLink(f.outside + "note", swapNotePath(f.data));
         }},
        {"a kept copy that is a link to the clerk's letter",
         [&](PlantedStart& f) {
             test::plantLink(f.outside + "letter.txt", live + ".pelkan-keep");
             test::plantFile(swapNotePath(f.data), note("swap", live, live + ".pelkan-new", live + ".pelkan-keep"));
         }},
        {"a leftover of the program's suffix that is a link",
         [&](PlantedStart& f) { test::plantLink(f.outside + "letter.txt", f.data + "kihon.mdb.pelkan-keep"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(data).entryList({"*.pelkan-*", ".pelkan-*", "mine"}, QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(data + name);
        QFile::remove(outside + "note");
        c.plant(*this);
        const auto home = test::treeOf(outside);
        const auto beside = test::treeOf(data);
        const auto refused = start();
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(".pelkan-restore") || refused->contains(".pelkan-keep")) << refused->toStdString();
        EXPECT_TRUE(refused->contains("変えていません") || refused->contains("読み書きしていません")) << refused->toStdString();
        EXPECT_EQ(test::treeOf(outside), home);
        EXPECT_EQ(test::treeOf(data), beside);
        EXPECT_FALSE(dbs().DbKyuyo.isOpen());
    }
    // Files of other names beside the data are nobody's restore: left alone, and the start goes on.
    for (const QString& name : QDir(data).entryList({"*.pelkan-*", ".pelkan-*", "mine"}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(data + name);
    test::plantFile(data + "letter.txt.pelkan-keep", "B's file");
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_TRUE(QFile::exists(data + "letter.txt.pelkan-keep"));
    EXPECT_FALSE(QFile::exists(data + "letter.txt"));
}

// A trigger or a view put into a database is another's code: the start refuses it naming the
// file and the object, and nothing of it runs.
TEST_F(PlantedStart, ADatabaseWithATriggerOrAViewIsRefusedNamingTheFileAndTheObject) {
    const struct Case {
        const char* file;
        const char* sql;
        const char* object;
        const char* kind;
    } cases[] = {
        {"pelkan.mdb", "CREATE TRIGGER [消す] AFTER UPDATE ON [事業所データ] BEGIN DELETE FROM [給与（月次）]; END", "トリガー 消す", "給与"},
        {"syokuin.mdb", "CREATE VIEW [一覧] AS SELECT * FROM [基本情報]", "ビュー 一覧", "職員"},
        {"pelkan.mdb", "DROP TABLE [事業所データ]; CREATE VIEW [事業所データ] AS SELECT '丙運輸' AS [事業所名]",
         "ビュー 事業所データ", "給与"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        dbs().workspace.close();
        jet::closeParkedConnections();
        for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) QFile::remove(data + f);
        makeDeliveredDatabases(data, 202405);
        test::plantSql(data + c.file, QString::fromUtf8(c.sql));
        const auto refused = start();
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(data + c.file)) << refused->toStdString();
        EXPECT_TRUE(refused->contains(QString::fromUtf8(c.object))) << refused->toStdString();
        EXPECT_TRUE(refused->startsWith(QString::fromUtf8(c.kind) + "データベース")) << refused->toStdString();
        EXPECT_FALSE(dbs().DbKyuyo.isOpen() || dbs().DbSyokuin.isOpen() || dbs().DbKihon.isOpen());
    }
}

// Whatever a file holds, the engine's defences are on: its schema calls none of the program's
// functions, its structure is not written through the engine, no code is loaded, and the
// refusal is told in Japanese naming the file.
TEST_F(PlantedStart, TheEnginesDefencesAreOnAndAnExtensionIsRefusedInJapanese) {
    test::plantSql(data + "pelkan.mdb", "CREATE TABLE [記録] (n); "
                                        "CREATE VIEW [呼ぶ] AS SELECT jet_first(1) AS x");
    jet::Database db = jet::Database::open(data + "pelkan.mdb");
    EXPECT_THROW(db.scalar("SELECT x FROM [呼ぶ]"), jet::JetError);
    try {
        jet::executeNative(db, "SELECT load_extension('/tmp/x.so')");
        ADD_FAILURE() << "loaded";
    } catch (const jet::JetError& e) {
        EXPECT_TRUE(e.text().contains(data + "pelkan.mdb")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("拡張機能")) << e.text().toStdString();
    }
    try {
        jet::executeNative(db, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'x' WHERE name = '記録'");
        ADD_FAILURE() << "the schema was written";
    } catch (const std::exception&) {
    }
    db.close();
}

// A link where a journal belongs would stop every save without a word: the start names it.
TEST_F(PlantedStart, ALinkInThePlaceOfAJournalIsNamedAtTheStart) {
    test::plantLink(outside + "letter.txt", data + "syokuin.mdb-journal");
    const auto home = test::treeOf(outside);
    const auto refused = start();
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->startsWith("職員データベース")) << refused->toStdString();
    EXPECT_TRUE(refused->contains("syokuin.mdb-journal") && refused->contains("シンボリックリンク")) << refused->toStdString();
    EXPECT_EQ(test::treeOf(outside), home);
}

// A code line of another form never opens with another code: the start names the line, and the
// code is neither taken nor hashed. So are a byte that is no code page 932 text and a key given
// twice.
TEST_F(PlantedStart, ConfigurationLinesOfOtherFormsAreNamedByLine) {
    const QString ini = dir.path() + "/pelkan.ini";
    const struct Case {
        const char* name;
        QList<QByteArray> extra;  // after the three folder lines (lines 1 to 3)
        const char* says;
    } cases[] = {
        {"full-width digits", {text::encodeCp932(QStringLiteral("[PASS1] = 10,１２３４"))}, "4 行目（[PASS1]）"},
        {"a letter among the digits", {"[PASS1] = 1,1234", "[PASS2] = 10,12O4"}, "5 行目（[PASS2]）"},
        {"a decimal point", {"[PASS3] = 10,12.5"}, "4 行目（[PASS3]）"},
        {"a byte that is no text in a folder line", {"[KIHON] = /srv/\x81\x7f/"}, "4 行目に、シフトJIS"},
        {"a folder key given twice", {"[PELKAN] = /srv/other/"}, "[PELKAN] が 1、4 行目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        for (const QString& l : folderLines()) bytes += text::encodeCp932(l) + "\r\n";
        for (const QByteArray& l : c.extra) bytes += l + "\r\n";
        test::plantFile(ini, bytes, 0600);
        const auto refused = start();
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(QString::fromUtf8(c.says))) << refused->toStdString();
        EXPECT_FALSE(refused->contains("１２３４") || refused->contains("12O4")) << "the code is shown";
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        for (const QByteArray& l : c.extra)
            if (!l.startsWith("[PASS1] = 1,")) {
                EXPECT_TRUE(after.contains(l)) << "rewritten: " << after.toStdString();
            }
        for (int i = 0; i < PassSlotCount; ++i)
            if (sharedSettings().PassSlotUsable[i]) {
                EXPECT_NE(sharedSettings().PassLevelTable[i], 10) << i;
            }
    }
    EXPECT_TRUE(IsPlainCodeText(u"0042") && IsPlainCodeText(u" 12 34") && IsPlainCodeText(u"-123") && IsPlainCodeText(u""));
    EXPECT_FALSE(IsPlainCodeText(u"+12") || IsPlainCodeText(u"1e3") || IsPlainCodeText(u"-") || IsPlainCodeText(u"１"));
}

}  // namespace
