// A fresh installation as a new user meets it: the program folder laid out by the run command,
// the master code asked on the terminal before the program starts, the password window taking
// that code, and the menu on delivered databases before the business is registered.
#include "app/AppForms.h"
#include "app/CloseRun.h"
#include "app/IniFile.h"
#include "app/MDIFormTop.h"
#include "app/MasterCode.h"
#include "app/Password.h"
#include "app/Startup.h"
#include "app/frmMenu.h"
#include "app/frmStart.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "mkdb/MakeDatabases.h"
#include "platform/text/Cp932.h"
#include "platform/ui/MessageBox.h"
#include "masters/MastersForms.h"
#include "paymaster/FrmTou1_Parent.h"
#include "staff/FrmTou0_R2.h"
#include "staff/StaffForms.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

const QString kBuild = QStringLiteral(PELKAN_BUILD_DIR);
const QString kSource = QStringLiteral(PELKAN_SOURCE_DIR);

struct Boxes {
    QStringList shown;
    Boxes() {
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            shown << r.text;
            return ui::buttonAnswers(r.buttons).first();
        });
    }
    ~Boxes() { ui::setMsgBoxHook({}); }
};

// The program folder as `make prepare` lays it out, from the binaries already built.
bool prepare(const QString& run) {
    QProcess p;
    p.setWorkingDirectory(kSource);
    p.start(QStringLiteral("sh"), {QStringLiteral("tools/prepare.sh"), kBuild, run});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// The program itself stands in as a script that only says it was started.
void stubProgram(const QString& run) {
    QFile::remove(run + QStringLiteral("/Pelkan"));
    QFile f(run + QStringLiteral("/Pelkan"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho PROGRAM STARTED\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

struct TerminalRun {
    QByteArray output;
    int exitCode = -1;
};

// Runs the run command on a terminal of its own; each prompt is answered by typing its answer.
TerminalRun runOnTerminal(const QString& run, const QList<std::pair<QByteArray, QByteArray>>& answers) {
    const QByteArray script = QString(kSource + QStringLiteral("/tools/run.sh")).toLocal8Bit();
    const QByteArray build = kBuild.toLocal8Bit(), folder = run.toLocal8Bit();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execlp("sh", "sh", script.constData(), build.constData(), folder.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    TerminalRun r;
    if (pid < 0) return r;
    qsizetype answered = 0, searchFrom = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        pollfd pfd{master, POLLIN, 0};
        if (poll(&pfd, 1, 100) > 0) {
            char buf[512];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;  // the terminal closed: the command has ended
            r.output.append(buf, n);
        }
        if (answered < answers.size()) {
            const qsizetype at = r.output.indexOf(answers[answered].first, searchFrom);
            if (at >= 0) {
                searchFrom = at + answers[answered].first.size();
                const QByteArray typed = answers[answered].second + "\n";
                if (write(master, typed.constData(), size_t(typed.size())) != typed.size()) break;
                ++answered;
            }
        }
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(master);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const QByteArray kFirstPrompt = QStringLiteral("マスターコード（４桁まで）: ").toUtf8();
const QByteArray kSecondPrompt = QStringLiteral("もう一度入力してください: ").toUtf8();

class FirstUse : public ::testing::Test {
protected:
    void SetUp() override {
        sharedSettings() = SharedSettings{};
        dbs().workspace.close();
        RegisterAppForms();
        registerFrmMenu();
        installMenuServices();
        staff::registerForms();
    }
    void TearDown() override {
        ui::setMsgBoxHook({});
        MDIFormTop::unload();
        dbs().RsWork.close();
        dbs().workspace.close();
    }
    // The start-up of the program folder up to the password window, as the program runs it.
    frmStart* startProgram(const QString& run) {
        const auto failure = OpenStartupDatabases(run);
        EXPECT_EQ(failure, std::nullopt);
        LoadSettingsAndUpgrade();
        return frmStart::showInFrame();
    }
    static QStringList openWindows() {
        QStringList names;
        for (QMdiSubWindow* sub : MDIFormTop::instance().mdiArea()->subWindowList())
            if (sub->widget()) names << sub->widget()->objectName();
        return names;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(FirstUse, RunCommandAsksTheMasterCodeOnTheTerminalAndThePasswordWindowTakesIt) {
    const QString run = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(prepare(run));
    ASSERT_FALSE(HasStartCode(run + QStringLiteral("/pelkan.ini")));  // no code would open it yet
    stubProgram(run);

    // Without a terminal nothing is asked: it says what to run, and the program does not start.
    QProcess piped;
    piped.setWorkingDirectory(kSource);
    piped.start(QStringLiteral("sh"), {QStringLiteral("tools/run.sh"), kBuild, run});
    piped.closeWriteChannel();
    ASSERT_TRUE(piped.waitForFinished(20000));
    const QString said = QString::fromUtf8(piped.readAllStandardError() + piped.readAllStandardOutput());
    EXPECT_NE(piped.exitCode(), 0);
    EXPECT_TRUE(said.contains(kBuild + QStringLiteral("/pelkan-mastercode ") + run + QStringLiteral("/pelkan.ini")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("PROGRAM STARTED")));

    // On a terminal the code is asked twice, not shown, before the program starts.
    const TerminalRun first = runOnTerminal(run, {{kFirstPrompt, "4321"}, {kSecondPrompt, "4321"}});
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    const qsizetype asked = first.output.indexOf(kSecondPrompt);
    const qsizetype started = first.output.indexOf("PROGRAM STARTED");
    EXPECT_GE(asked, 0) << first.output.toStdString();
    EXPECT_GT(started, asked);
    EXPECT_FALSE(first.output.contains("4321"));
    EXPECT_TRUE(HasStartCode(run + QStringLiteral("/pelkan.ini")));

    // The next run asks nothing.
    const TerminalRun second = runOnTerminal(run, {});
    EXPECT_FALSE(second.output.contains(kFirstPrompt));
    EXPECT_TRUE(second.output.contains("PROGRAM STARTED"));

    // The program's start-up on that folder: the password window opens the menu with the code.
    Boxes boxes;
    frmStart* w = startProgram(run);
    QSignalSpy accepted(w, &frmStart::accepted);
    QTest::keyClicks(w->PassWord, "1234");
    QTest::keyClick(w->PassWord, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 0);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.takeFirst(), QStringLiteral("パスワードが違います。"));
    QTest::keyClicks(w->PassWord, "4321");
    QTest::keyClick(w->PassWord, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(sharedSettings().PassLevel, 0);
    EXPECT_TRUE(openWindows().contains(QStringLiteral("frmMenu")));
}

TEST_F(FirstUse, DeliveredDatabasesRouteTheMenuByTheirMonthAndAskForTheBusinessOnce) {
    const QDate today = QDate::currentDate();
    const int yyyymm = today.year() * 100 + today.month();
    makeDeliveredDatabases(dir.path(), yyyymm);
    text::writeCp932Lines(dir.filePath(QStringLiteral("pelkan.ini")),
                          {QStringLiteral("[PELKAN] = ") + dir.path() + u'/', QStringLiteral("[SYOKUIN] = ") + dir.path() + u'/',
                           QStringLiteral("[KIHON] = ") + dir.path() + u'/', QStringLiteral("[PASS1] = 10,1234")});
    Boxes boxes;
    frmStart* w = startProgram(dir.path());
    const SharedSettings& s = sharedSettings();
    EXPECT_TRUE(s.JigyosyoMei.isEmpty());  // the delivered row has no business yet
    EXPECT_EQ(s.SyoriDate, QDate(today.year(), today.month(), 1));
    EXPECT_EQ(s.GenzaiNengetu, yyyymm);
    EXPECT_EQ(s.Title1, ProcessingMonthHeading(s.SyoriDate));

    QTest::keyClicks(w->PassWord, "1234");
    QTest::keyClick(w->PassWord, Qt::Key_Return);
    EXPECT_EQ(boxes.shown, QStringList{RegisterJigyosyoFirstMessage()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frmMenu* menu = nullptr;
    for (QMdiSubWindow* sub : MDIFormTop::instance().mdiArea()->subWindowList())
        if (auto* m = qobject_cast<frmMenu*>(sub->widget())) menu = m;
    ASSERT_NE(menu, nullptr);
    menu->cmdtou[0]->click();  // 職員登録
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openWindows().contains(QStringLiteral("FrmTou0_R2"))) << openWindows().join(u' ').toStdString();
    EXPECT_FALSE(openWindows().contains(QStringLiteral("frmMenu")));

    // Coming back to the menu with the screen's close key does not repeat the message.
    staff::FrmTou0_R2* form = nullptr;
    for (QMdiSubWindow* sub : MDIFormTop::instance().mdiArea()->subWindowList())
        if (auto* f = qobject_cast<staff::FrmTou0_R2*>(sub->widget())) form = f;
    ASSERT_NE(form, nullptr);
    form->KeyFunc[11]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxes.shown, QStringList{RegisterJigyosyoFirstMessage()});
}

namespace {

// A registered business with one bank, one employee and his pay master, opened as the program
// opens them, with the menu in the frame.
class FirstEntries : public FirstUse {
protected:
    void SetUp() override {
        FirstUse::SetUp();
        masters::registerForms();
        paymaster::registerForms();
        makeDeliveredDatabases(dir.path(), 202504);
        text::writeCp932Lines(dir.filePath(QStringLiteral("pelkan.ini")),
                              {QStringLiteral("[PELKAN] = ") + dir.path() + u'/', QStringLiteral("[SYOKUIN] = ") + dir.path() + u'/',
                               QStringLiteral("[KIHON] = ") + dir.path() + u'/'});
        ASSERT_EQ(OpenStartupDatabases(dir.path()), std::nullopt);
        Databases& d = dbs();
        d.DbKyuyo.execute(QStringLiteral(
            "UPDATE [事業所データ] SET [事業所名] = '山田商店', [郵便番号] = '100-0001', [住所１] = '東京都', "
            "[電話番号] = '03-1234', [基準日数] = 21, [基準時間] = 8, [有給付与更新月] = 4, [給与支給日] = 25"));
        d.DbKyuyo.execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = 1 "
                                         "WHERE [給与登録項目番号] IN (1, 2)"),
                          {QStringLiteral("本給")});
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ]) VALUES (7, '山田', '太郎', 'ﾔﾏﾀﾞ')"));
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [残業計算], [給与計算], [税金欄]) VALUES (7, 1, 0, 1)"));
        d.DbKyuyo.execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価算出条件]) VALUES (7, 230000, 1)"));
        LoadSettingsAndUpgrade();  // the bank codes are columns the upgrade adds
        d.DbKihon.execute(QStringLiteral("INSERT INTO [銀行マスター] ([銀行ID], [銀行名], [本店コード], [支店コード]) "
                                         "VALUES (1, '東西銀行 本店', '0001', '001')"));
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbNo) : ui::buttonAnswers(r.buttons).first();
        });
        ASSERT_TRUE(pelkan::test::activeFrame());
    }

public:
    // The screen a menu button opens, directly or through the registrations hub.
    template <typename Form>
    Form* open(const std::function<void(frmMenu&)>& click, int hubButton = -1) {
        frmMenu* menu = pelkan::test::menuInTheFrame();
        if (!menu) return nullptr;
        click(*menu);
        if (hubButton >= 0)
            if (auto* hub = find<masters::FrmKakusyu>()) hub->CmdTou1[size_t(hubButton)]->click();
        QApplication::processEvents();
        return find<Form>();
    }
    template <typename Form>
    static Form* find() {
        for (QMdiSubWindow* sub : MDIFormTop::instance().mdiArea()->subWindowList())
            if (auto* f = dynamic_cast<Form*>(sub->widget())) return f;
        return nullptr;
    }
    QVariant stored(jet::Database& db, const QString& sql) { return db.scalar(sql); }
    QStringList messages;
};

// Types text key by key, kana and kanji included.
void type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

TEST_F(FirstEntries, InputIsRefusedWhereTypedOrStoredAsShown) {
    using Open = std::function<QLineEdit*(FirstEntries&, QWidget*& screen)>;
    using Act = std::function<void(QWidget* screen)>;
    const Open jigyosyo = [](FirstEntries& t, QWidget*& screen) -> QLineEdit* {
        auto* ed = t.open<masters::FrmJigyosyo>([](frmMenu& m) { m.cmdhos[0]->click(); }, 0);
        screen = ed;
        return ed ? ed->KijunNisu : nullptr;
    };
    const Open jigyosyoName = [&](FirstEntries& t, QWidget*& screen) -> QLineEdit* {
        return jigyosyo(t, screen) ? static_cast<masters::FrmJigyosyo*>(screen)->Jigyosyo : nullptr;
    };
    const Act saveJigyosyo = [](QWidget* w) { static_cast<masters::FrmJigyosyo*>(w)->CmdSave_Click(); };
    const Open amount = [](FirstEntries& t, QWidget*& screen) -> QLineEdit* {
        auto* pm = t.open<paymaster::FrmTou1_Parent>([](frmMenu& m) { m.cmdtou[1]->click(); });
        screen = pm;
        if (!pm) return nullptr;
        pm->TxtId->setFocus();
        pm->TxtId->setText(QStringLiteral("7"));
        QTest::keyClick(pm->TxtId, Qt::Key_Return);
        return pm->ChildForm()->Kingaku[1];
    };
    const Act saveAmount = [](QWidget* w) { static_cast<paymaster::FrmTou1_Parent*>(w)->KeyFunc_Click(9); };  // F10
    const auto bankCode = [](bool branch) {
        return Open([branch](FirstEntries& t, QWidget*& screen) -> QLineEdit* {
            auto* g = t.open<masters::FrmGinko>([](frmMenu& m) { m.cmdhos[0]->click(); }, 3);
            screen = g;
            return g ? (branch ? g->txtSitenCode : g->txtHontenCode) : nullptr;
        });
    };
    const Act leaveIsTheSave = [](QWidget*) {};
    const QString name59 = QString(59, QChar(u'商'));

    struct Case {
        const char* box;
        Open open;
        QString typed;
        const char* message;  // empty: taken as typed
        QString shown;        // the box after it is left
        const char* query;    // what is stored, after the screen's save
        QVariant stored;
        Act save;
        const char* told = "";  // said as it was typed (what passed the box's limit refused)
    };
    const std::vector<Case> cases = {
        {"基準日数", jigyosyo, QStringLiteral("ab"), "１～３１までの数値を入力して下さい．", QStringLiteral("ab"),
         "SELECT [基準日数] FROM [事業所データ]", 21, saveJigyosyo},
        {"単価金額 of 11 digits", amount, QStringLiteral("99999999999"), "「本給」の金額が大きすぎます．-2,147,483,648～2,147,483,647の範囲で入力して下さい．", QStringLiteral("9999999999"),
         "SELECT [単価金額1] FROM [給与マスター] WHERE [職員ID] = 7", 230000, saveAmount},
        {"本店コード", bankCode(false), QStringLiteral("AB12"), "銀行名のｺｰﾄﾞは数字で入力して下さい．", QStringLiteral("AB12"),
         "SELECT [本店コード] FROM [銀行マスター] WHERE [銀行ID] = 1", QStringLiteral("0001"), leaveIsTheSave},
        {"支店コード", bankCode(true), QStringLiteral("1A"), "支店名のｺｰﾄﾞは数字で入力して下さい．", QStringLiteral("1A"),
         "SELECT [支店コード] FROM [銀行マスター] WHERE [銀行ID] = 1", QStringLiteral("001"), leaveIsTheSave},
        // Where the length is limited the box takes what its column holds, says so, and shows it whole.
        {"事業所名 of 59 characters", jigyosyoName, name59, "", name59.left(40), "SELECT [事業所名] FROM [事業所データ]",
         name59.left(40), saveJigyosyo, "事業所名は４０文字までです．"},
        {"単価金額 of 10 digits", amount, QStringLiteral("1234567890"), "", QStringLiteral("1,234,567,890"),
         "SELECT [単価金額1] FROM [給与マスター] WHERE [職員ID] = 7", 1234567890, saveAmount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* screen = nullptr;
        QLineEdit* box = c.open(*this, screen);
        ASSERT_NE(box, nullptr);
        messages.clear();
        box->setFocus();
        settle();
        const QString was = box->text();
        box->clear();
        type(box, c.typed);
        // Leaving the box: the focus goes to another box of the screen.
        QLineEdit* other = nullptr;
        for (QWidget* within : {box->parentWidget(), screen})
            for (QLineEdit* e : within->findChildren<QLineEdit*>())
                if (e != box && e->isVisible() && e->isEnabled() && !other) other = e;
        ASSERT_NE(other, nullptr);
        other->setFocus();
        settle();
        if (*c.message) {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.first(), QString::fromUtf8(c.message)) << messages.join(u'|').toStdString();
            EXPECT_TRUE(box->hasFocus());  // back where it was typed
        } else {
            EXPECT_EQ(messages, *c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList()) << messages.join(u'\n').toStdString();
        }
        EXPECT_EQ(box->text(), c.shown) << box->text().toStdString();
        c.save(screen);
        settle();
        const QString query = QString::fromUtf8(c.query);
        jet::Database& db = query.contains(QStringLiteral("銀行")) ? dbs().DbKihon : dbs().DbKyuyo;
        EXPECT_EQ(stored(db, query).toString(), c.stored.toString());
        // A refused text is mended before the screen is closed, as its close checks it too.
        box->setText(was);
        messages.clear();
        MDIFormTop::instance().mdiArea()->closeAllSubWindows();
        settle();
        // The settings editor goes back to the hub, which is closed in turn.
        for (int i = 0; i < 3 && !MDIFormTop::instance().mdiArea()->subWindowList().isEmpty(); ++i) {
            MDIFormTop::instance().mdiArea()->closeAllSubWindows();
            settle();
        }
        EXPECT_TRUE(MDIFormTop::instance().mdiArea()->subWindowList().isEmpty()) << messages.join(u'|').toStdString();
    }
}

// The start-up codes of the code lines as the master code: a plain code left by an older
// installation opens the program and is kept as its hash from the first start; the tool sets,
// changes and removes a code line; pelkan.ini is the owner's alone.
TEST_F(FirstUse, CodeLinesAreKeptAsHashesAndSetWithTheTool) {
    const QString run = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(prepare(run));
    const QString ini = run + QStringLiteral("/pelkan.ini");
    auto content = [&] {
        QFile f(ini);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    auto ownerOnly = [&] { return (QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)) == 0; };
    EXPECT_TRUE(ownerOnly());
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[PASS1] = 10,1234\r\n[pass2]=1,0042\r\n[PASS3] = 5\r\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ReadOther | QFile::ReadGroup);
    }
    auto start = [&] {
        sharedSettings() = SharedSettings{};
        ReadIniFile(run);
    };
    auto opens = [&](const char* code) -> int {
        SharedSettings& s = sharedSettings();
        s.PassLevel = -1;
        return CheckStartCode(QString::fromLatin1(code), s) ? s.PassLevel : -1;
    };
    start();
    const QByteArray upgraded = content();
    EXPECT_FALSE(upgraded.contains(",1234")) << upgraded.toStdString();
    EXPECT_FALSE(upgraded.contains(",0042"));
    EXPECT_TRUE(upgraded.contains("[PASS1] = 10,pbkdf2-sha256$"));
    EXPECT_TRUE(upgraded.contains("[pass2]=1,pbkdf2-sha256$"));
    EXPECT_TRUE(upgraded.contains("[PASS3] = 5\r\n"));  // a line that opens nothing stays as it was
    EXPECT_TRUE(ownerOnly());
    EXPECT_EQ(opens("1234"), 10);
    EXPECT_EQ(opens("42"), 1);
    EXPECT_EQ(opens("1235"), -1);
    start();  // the next start finds the hashes and changes nothing
    EXPECT_EQ(content(), upgraded);
    EXPECT_EQ(opens("0042"), 1);

    auto tool = [&](const QStringList& args, const QByteArray& typed) {
        QProcess p;
        p.start(kBuild + QStringLiteral("/pelkan-mastercode"), args + QStringList{ini});
        p.write(typed);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(20000));
        return p.exitCode();
    };
    EXPECT_EQ(tool({QStringLiteral("--pass"), QStringLiteral("2"), QStringLiteral("--level"), QStringLiteral("7")}, "777\n777\n"), 0);
    EXPECT_FALSE(content().contains(",777"));
    EXPECT_TRUE(ownerOnly());
    start();
    EXPECT_EQ(opens("777"), 7);
    EXPECT_EQ(opens("42"), -1);  // the code of that line was changed
    EXPECT_EQ(tool({QStringLiteral("--clear"), QStringLiteral("--pass"), QStringLiteral("1")}, {}), 0);
    start();
    EXPECT_FALSE(content().contains("[PASS1]"));
    EXPECT_EQ(opens("1234"), -1);
    EXPECT_EQ(opens("777"), 7);
    EXPECT_NE(tool({QStringLiteral("--pass"), QStringLiteral("4")}, "1\n1\n"), 0);  // a code line needs its level
}
