#include "platform/ui/MessageBox.h"
#include "app/DataSwitch.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace pelkan;
using namespace pelkan::app;

namespace {

struct MenuFixture : ::testing::Test {
    MenuSettings s;
    QStringList shown, asked, shared, ran;
    int answer = 7;

    void SetUp() override {
        s.SyoriDate = QDate(2024, 12, 1);
        s.GenzaiNendo = 2024;
        s.GenzaiGetu = 12;
        s.NenjiKousinFlag = true;
        s.SyoyoSikyuDate.fill(QDate(1899, 12, 30));
        s.GenzaiNengetu = s.DataNengetu = 202412;
        auto& m = MenuServices::instance();
        m.settings = [this] { return s; };
        m.showMsg = [this](const QString& t) { shown << t; };
        m.askYesNo = [this](const QString& t) { asked << t; return answer; };
        m.askQuestion = m.askYesNo;
        m.warn = m.showMsg;
        m.setShared = [this](const QString& n, int v) { shared << QStringLiteral("%1=%2").arg(n).arg(v); };
        m.runInstaller = [this](const QString& n) { ran << n; };
        m.monthlyClose = [this](frmMenu&) { ran << "GetujiKousin"; };
        m.yearlyClose = [this](frmMenu&) { ran << "NenjiKousin"; };
        m.closeWorkspaceAndQuit = [this] { ran << "quit"; };
        m.switchData = [this](int t) { s.DataNengetu = t; return true; };
        m.payrollFolder = {};
        frmMenu::LastYearFolder.clear();
        // A form this test program does not link answers with the not-built box: record it.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) { shown << r.text; return 1; });
    }
    void TearDown() override { ui::setMsgBoxHook({}); }
    // A year's archive folder holding the three files, empty.
    static void archive(const QString& folder, std::initializer_list<const char*> files) {
        QDir().mkpath(folder);
        for (const char* f : files) {
            QFile file(folder + "/" + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
};

TEST_F(MenuFixture, LayoutCaptionsAndLoad) {
    // The release the program was built from, as the build names it between releases.
    const QString release = QApplication::applicationVersion();
    QApplication::setApplicationVersion(QStringLiteral("2.10.9-4-g1a2b3c4"));
    registerFrmMenu();
    std::unique_ptr<QWidget> w(FormRegistry::create("frmMenu"));
    auto* m = qobject_cast<frmMenu*>(w.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("ハルモメニュー"));
    QStringList heads;
    for (auto* h : m->headings) heads << h->text();
    EXPECT_EQ(heads, QStringList({"登　　録", "給与処理", "賞与処理", "年末処理", "保守処理"}));
    EXPECT_EQ(m->cmdtou.size(), 2);
    EXPECT_EQ(m->cmdkyu.size(), 6);
    EXPECT_EQ(m->cmdsyo.size(), 5);
    EXPECT_EQ(m->CmdNen.size(), 7);
    EXPECT_EQ(m->cmdhos.size(), 5);
    EXPECT_EQ(m->CmdNen[6]->text(), QStringLiteral("年次繰越処理"));
    EXPECT_EQ(m->CmdNen[3]->font().pixelSize(), 13);  // 9.75 pt at the layout's 96 dpi
    EXPECT_EQ(m->CmdNen[2]->font().pixelSize(), 15);  // 11.25 pt
    EXPECT_TRUE(m->CmdNen[2]->font().bold());
    EXPECT_EQ(m->cmdhos[0]->size(), QSize(120, 43));  // 1800 x 645 twips
    EXPECT_FALSE(m->cmdhos[3]->isVisibleTo(m));
    EXPECT_FALSE(m->cmdhos[3]->isEnabled());
    EXPECT_FALSE(m->cmdhos[4]->isVisibleTo(m));  // December: no data button
    EXPECT_EQ(m->cmdEnd->text(), QStringLiteral("終了(&X)"));
    EXPECT_EQ(m->lblKyuyo->text(), QStringLiteral("ハルモ  Version 2.10.9-4-g1a2b3c4"));
    QApplication::setApplicationVersion(release);
    EXPECT_EQ(m->palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_EQ(ran, QStringList({"CreateZeihyo2020"}));
    EXPECT_TRUE(m->CmdNen[6]->isEnabled());
}

TEST_F(MenuFixture, FailingInstallerIsReportedAndTheMenuOpens) {
    // 2019 makes sure of two sets: the second is tried after the first failed.
    s.SyoriDate = QDate(2019, 12, 1);
    MenuServices::instance().runInstaller = [](const QString&) { throw std::runtime_error("disk full"); };
    frmMenu m;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("disk full"));
    EXPECT_EQ(m.cmdtou.size(), 2);
}

// Another copy started on the same folder made a table between this one's look and its making:
// the installer run again finds the tables whole, and nothing is said.
TEST_F(MenuFixture, TablesAnotherCopyMadeMeanwhileAreNoFailure) {
    QStringList tries;
    MenuServices::instance().runInstaller = [&](const QString& n) {
        tries << n;
        if (tries.count(n) == 1) throw std::runtime_error("オブジェクト '2020給与甲欄税率表' は既に存在します。");
    };
    frmMenu m;
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(tries, QStringList({"CreateZeihyo2020", "CreateZeihyo2020"}));
}

TEST_F(MenuFixture, ButtonsSetSharedValuesAskAndRefuse) {
    frmMenu m;
    m.cmdkyu[2]->click();
    m.CmdNen[5]->click();
    m.cmdhos[2]->click();
    EXPECT_EQ(shared, QStringList({"PrintDocKind=1", "TinginMode=2", "BackUpMode=1"}));

    m.cmdsyo[0]->click();  // December without a bonus date
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("賞与の計算月でないため処理できません．"))) << shown.last().toStdString();

    ran.clear();
    answer = 7;
    m.cmdkyu[5]->click();
    m.cmdEnd->click();
    EXPECT_TRUE(ran.isEmpty());  // No leaves everything as it was
    answer = 6;
    m.cmdkyu[5]->click();
    m.CmdNen[6]->click();
    m.cmdEnd->click();
    EXPECT_EQ(ran, QStringList({"GetujiKousin", "NenjiKousin", "quit"}));
    EXPECT_EQ(asked.last(), QStringLiteral("お疲れさまでした\rハルモを終了しますか？"));
}

TEST_F(MenuFixture, ActivationRule) {
    s.GenzaiGetu = 11;
    frmMenu m;
    EXPECT_FALSE(m.CmdNen[6]->isEnabled());
    s.GenzaiGetu = 12;
    m.Form_Activate();
    EXPECT_TRUE(m.CmdNen[6]->isEnabled());
    s.NenjiKousinFlag = false;
    m.Form_Activate();
    EXPECT_FALSE(m.CmdNen[6]->isEnabled());
}

TEST_F(MenuFixture, PreviousYearSwitchKeepsClosesDisabled) {
    QTemporaryDir dir;
    const QString arch = dir.filePath(" 2023 ");
    ASSERT_NO_FATAL_FAILURE(archive(arch, {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"}));
    MenuServices::instance().payrollFolder = [&] { return dir.path(); };
    s.SyoriDate = QDate(2024, 1, 1);
    s.GenzaiGetu = 1;
    s.NenjiKousinFlag = false;
    s.GenzaiNengetu = s.DataNengetu = 202401;
    frmMenu m;
    ASSERT_TRUE(m.cmdhos[4]->isVisibleTo(&m));
    EXPECT_EQ(m.cmdhos[4]->text(), QStringLiteral("2023年データ"));
    EXPECT_EQ(frmMenu::LastYearFolder, QDir::cleanPath(QDir(arch).absolutePath()));
    answer = 6;
    m.cmdhos[4]->click();
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("データを2023年（昨年）に切り換えます。")));
    EXPECT_EQ(s.DataNengetu, 202301);
    EXPECT_EQ(m.cmdhos[4]->text(), QStringLiteral("現在データ"));
    // the archive's own settings say December and year ready: the closes stay off
    s.GenzaiGetu = 12;
    s.NenjiKousinFlag = true;
    m.Form_Activate();
    EXPECT_FALSE(m.cmdkyu[5]->isEnabled());
    EXPECT_FALSE(m.CmdNen[6]->isEnabled());
    {
        frmMenu reopened;
        EXPECT_EQ(reopened.cmdhos[4]->text(), QStringLiteral("現在データ"));
        EXPECT_FALSE(reopened.cmdkyu[5]->isEnabled());
        EXPECT_FALSE(reopened.CmdNen[6]->isEnabled());
    }
    s.GenzaiGetu = 1;
    s.NenjiKousinFlag = false;
    m.cmdhos[4]->click();
    EXPECT_EQ(s.DataNengetu, 202401);
    EXPECT_TRUE(m.cmdkyu[5]->isEnabled());
    EXPECT_FALSE(m.CmdNen[6]->isEnabled());
    EXPECT_EQ(m.cmdhos[4]->text(), QStringLiteral("２０２３年データ"));
}

// The data opened by the switch have a processing year of their own: its tables are made sure of
// there, and those of the current year again on the way back.
TEST_F(MenuFixture, TheDataSwitchInstallsTheTablesOfTheYearOpened) {
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(archive(dir.filePath(" 2019"), {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}));
    MenuServices::instance().payrollFolder = [&] { return dir.path(); };
    MenuServices::instance().switchData = [this](int t) {
        s.DataNengetu = t;
        s.SyoriDate = t == s.GenzaiNengetu ? QDate(2020, 1, 1) : QDate(2019, 12, 1);
        return true;
    };
    s.SyoriDate = QDate(2020, 1, 1);
    s.GenzaiNendo = 2020;
    s.GenzaiGetu = 1;
    s.NenjiKousinFlag = false;
    s.GenzaiNengetu = s.DataNengetu = 202001;
    frmMenu m;
    EXPECT_EQ(ran, QStringList({"CreateZeihyo2020"}));
    answer = 6;
    ran.clear();
    m.cmdhos[4]->click();
    EXPECT_EQ(ran, QStringList({"CreateZeihyo2017", "CreateZeihyo2020"}));
    ran.clear();
    m.cmdhos[4]->click();
    EXPECT_EQ(ran, QStringList({"CreateZeihyo2020"}));
}

// Year folders are found by their year: the yearly close's own " 2019" before any other that
// trims to the year (which sorts before it, "  2019"), those only where it is missing or not
// whole, and never a name that merely begins with the year or pads it.
TEST(FindYearFolderTest, TheCloseOwnFolderFirstAndNoNameThatIsNotTheYear) {
    const struct {
        QStringList folders;  // "-" in front: the folder lacks kihon.mdb
        const char* found;    // the folder found, or null
    } cases[] = {
        {{"  2019", " 2019"}, " 2019"},
        {{"2019", " 2019"}, " 2019"},
        {{"2019 ", " 2019 ", " 2019"}, " 2019"},
        {{"2019x", "02019", " 2019x", " 2019"}, " 2019"},
        {{"2019x", "02019", " 2019x", "20190", "2019\t"}, nullptr},
        {{"2019"}, "2019"},
        {{"-" " 2019", "2019 "}, "2019 "},
        {{"-" " 2019", "02019"}, nullptr},
        {{" 2018", " 2020"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folders.join(u'|').toStdString());
        QTemporaryDir dir;
        for (QString sub : c.folders) {
            const bool whole = !sub.startsWith(u'-');
            if (!whole) sub.remove(0, 1);
            QDir().mkpath(dir.filePath(sub));
            for (const char* f : {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"}) {
                if (!whole && QByteArray(f) == "KIHON.MDB") continue;
                QFile file(dir.filePath(sub + "/" + f));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        const QString found = FindYearFolder(dir.path(), 2019);
        EXPECT_EQ(found, c.found ? QDir::cleanPath(dir.filePath(QString::fromUtf8(c.found))) : QString());
    }
}

TEST(FindYearFolderTest, TrimmedNameAndAllThreeFiles) {
    QTemporaryDir dir;
    auto make = [&](const QString& sub, QStringList files) {
        QDir().mkpath(dir.filePath(sub));
        for (const QString& f : files) {
            QFile file(dir.filePath(sub + "/" + f));
            file.open(QIODevice::WriteOnly);
        }
    };
    make(" 2023", {"pelkan.mdb", "syokuin.mdb"});  // incomplete: skipped
    EXPECT_EQ(FindYearFolder(dir.path(), 2023), QString());
    make("2023 ", {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"});
    EXPECT_TRUE(FindYearFolder(dir.path(), 2023).endsWith("/2023 "));
    EXPECT_EQ(FindYearFolder(dir.path(), 2022), QString());
}

}  // namespace
