// The frame's windows as the user meets them: the program's icon, the toolkit's dialogs in
// Japanese, the hub without a close box, the settings editor's activation, the previous-year
// archive written in capitals and the yearly close's refusal on a network path.
#include "frame_fixture.h"

#include "app/Close.h"
#include "app/DataSwitch.h"
#include "masters/FrmGinko.h"
#include "masters/FrmGinkoConvert.h"
#include "masters/FrmJigyosyo.h"
#include "masters/FrmKakusyu.h"
#include "platform/db/Database.h"
#include "platform/report/ReportPreview.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QApplication>
#include <QDialog>
#include <QFileSystemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace pelkan;
using namespace pelkan::app;
using frame_test::Frame;
using frame_test::settle;

namespace {

QImage iconImage(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

// The files inside folder that this process holds open.
QStringList openFilesUnder(const QString& folder) {
    const QString root = QFileInfo(folder).canonicalFilePath() + u'/';
    QStringList open;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (const QString target = fd.symLinkTarget(); target.startsWith(root)) open << QFileInfo(target).fileName();
    open.sort();
    return open;
}

// The texts of a dialog's buttons, joined.
QString buttonTexts(const QWidget* w) {
    QStringList t;
    for (const QPushButton* b : w->findChildren<QPushButton*>()) t << b->text();
    return t.join(u'|');
}

// The texts of a dialog's labels, buttons, frames, tabs and tips that are still in English
// (a word of three Latin letters or more; PDF is a name).
QStringList englishTexts(const QWidget* d) {
    QStringList texts;
    // The print dialog's type and location are the print system's words for the printer chosen.
    for (const QLabel* l : d->findChildren<QLabel*>())
        if (l->objectName() != QLatin1String("type") && l->objectName() != QLatin1String("location")) texts << l->text();
    for (const QAbstractButton* b : d->findChildren<QAbstractButton*>()) texts << b->text();
    for (const QGroupBox* g : d->findChildren<QGroupBox*>()) texts << g->title();
    for (const QTabWidget* t : d->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    for (const QWidget* w : d->findChildren<QWidget*>()) texts << w->toolTip();
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    // What the machine's print system says of its printers is its own text, not the dialog's.
    QStringList printers;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        printers << p.printerName() << p.description() << p.makeAndModel() << p.location();
    QStringList english;
    for (const QString& t : texts) {
        if (printers.contains(t)) continue;
        QString rest = t;
        rest.remove(QStringLiteral("PDF"));
        if (rest.contains(word) && !english.contains(t)) english << t;
    }
    return english;
}

// The width a combo box gives the text of its entries.
int comboTextRoom(const QComboBox* c) {
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width();
}

// Runs `open`, which opens a modal dialog, and hands that dialog to `look` before closing it.
void whileModal(const std::function<void()>& open, const std::function<void(QDialog*)>& look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        look(d);
        d->reject();
    });
    open();
    EXPECT_TRUE(seen);
}

masters::FrmKakusyu* openHub(frmMenu* menu) {
    menu->cmdhos[0]->click();
    settle();
    return qobject_cast<masters::FrmKakusyu*>(OpenedForm("FrmKakusyu"));
}

masters::FrmJigyosyo* openSettingsEditor(frmMenu* menu) {
    masters::FrmKakusyu* hub = openHub(menu);
    if (!hub) return nullptr;
    hub->CmdTou1[0]->click();
    settle();
    return qobject_cast<masters::FrmJigyosyo*>(OpenedForm("FrmJigyosyo"));
}

// The preview of the settings list, printed from its editor opened from the menu, over the data
// of folder; null when it did not open.
report::ReportPreview* settingsPreview(const QString& folder) {
    sharedSettings().AppFolder = QStringLiteral(PELKAN_SOURCE_DIR) + "/data/reports/";
    sharedSettings().KyuyoDbFolder = folder + "/";
    masters::FrmJigyosyo* ed = openSettingsEditor(qobject_cast<frmMenu*>(OpenedForm("frmMenu")));
    if (!ed) return nullptr;
    ed->CmdPrint_Click();
    return ed->Report1.previewWindow();
}

TEST_F(Frame, EveryWindowShowsTheProgramsIcon) {
    const QImage own = iconImage(ui::ProgramIcon());
    ASSERT_FALSE(own.isNull());
    // Not the toolkit's logo that a window without an icon shows.
    EXPECT_NE(own, iconImage(frame->style()->standardIcon(QStyle::SP_TitleBarMenuButton)));
    EXPECT_EQ(iconImage(frame->windowIcon()), own);
    EXPECT_EQ(iconImage(subOf(menu())->windowIcon()), own);
    masters::FrmKakusyu* hub = openHub(menu());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(iconImage(subOf(hub)->windowIcon()), own);
    // A window of its own (a dialog outside the frame) has it too.
    QWidget alone;
    EXPECT_EQ(iconImage(alone.windowIcon()), own);
}

TEST_F(Frame, PrintAndFolderDialogsSpeakJapanese) {
    report::ReportPreview* preview = settingsPreview(dir.path());
    ASSERT_NE(preview, nullptr) << messages.join('|').toStdString();
    messages.clear();
    QAction* print = nullptr;
    for (QAction* a : preview->findChild<QToolBar*>()->actions())
        if (a->text() == QStringLiteral("印刷...")) print = a;
    ASSERT_NE(print, nullptr);
    whileModal([&] { print->trigger(); },
               [](QDialog* d) {
                   EXPECT_NE(qobject_cast<QPrintDialog*>(d), nullptr);
                   EXPECT_EQ(d->windowTitle(), QStringLiteral("印刷"));
                   EXPECT_TRUE(buttonTexts(d).contains(QStringLiteral("キャンセル"))) << buttonTexts(d).toStdString();
                   EXPECT_FALSE(buttonTexts(d).contains(QStringLiteral("Cancel")));
                   const QStringList english = englishTexts(d);
                   EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(" | ")).toStdString();
                   // The printer list shows its entries whole.
                   int pdf = 0;
                   for (QComboBox* c : d->findChildren<QComboBox*>())
                       for (int i = 0; i < c->count(); ++i)
                           if (c->itemText(i) == QStringLiteral("PDF ファイルに出力")) {
                               ++pdf;
                               EXPECT_GE(comboTextRoom(c), c->fontMetrics().horizontalAdvance(c->itemText(i)));
                           }
                   EXPECT_EQ(pdf, 1);
                   test::saveShot(d, QStringLiteral("print_dialog"));
               });
    preview->close();

    QFileDialog picker(frame, QStringLiteral("給与バックアップ先の参照"), dir.path());
    picker.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    picker.setFileMode(QFileDialog::Directory);
    QDir(dir.path()).mkdir(QStringLiteral("控え"));
    whileModal([&] { picker.exec(); },
               [&](QDialog* d) {
                   EXPECT_TRUE(buttonTexts(d).contains(QStringLiteral("キャンセル"))) << buttonTexts(d).toStdString();
                   EXPECT_FALSE(buttonTexts(d).contains(QStringLiteral("Cancel")));
                   // Its list tells a folder's kind and date in Japanese, whatever the desktop's locale.
                   auto* model = d->findChild<QFileSystemModel*>();
                   ASSERT_NE(model, nullptr);
                   const QModelIndex folder = model->index(dir.filePath(QStringLiteral("控え")));
                   ASSERT_TRUE(folder.isValid());
                   EXPECT_EQ(model->index(folder.row(), 2, folder.parent()).data().toString(), QStringLiteral("フォルダ"));
                   const QString date = model->index(folder.row(), 3, folder.parent()).data().toString();
                   EXPECT_TRUE(date.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))) ||
                               date.startsWith(QString::number(QDate::currentDate().year()) + u'/'))
                       << date.toStdString();
               });
}

// A print to the dialog's PDF file (all a desk without printers offers, where Enter prints) says
// where the file went, and the file is there whole.
TEST_F(Frame, APrintToThePdfFileSaysWhereItWent) {
    report::ReportPreview* preview = settingsPreview(dir.path());
    ASSERT_NE(preview, nullptr) << messages.join('|').toStdString();
    messages.clear();
    const QString file = dir.filePath(QStringLiteral("事業所.pdf"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        for (QComboBox* c : d->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                if (c->itemText(i) == QStringLiteral("PDF ファイルに出力")) c->setCurrentIndex(i);
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        d->accept();
    });
    EXPECT_TRUE(preview->printWithDialog());
    EXPECT_TRUE(seen);
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("PDF ファイル「%1」に書きました。").arg(file))) << messages[0].toStdString();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("印刷できるプリンタがないため、"))) << messages[0].toStdString();
    }
    EXPECT_GT(QFileInfo(file).size(), 0);
    preview->close();
}

TEST_F(Frame, TheHubHasNoCloseBoxAndIsLeftOnlyThroughItsButtons) {
    masters::FrmKakusyu* hub = openHub(menu());
    ASSERT_NE(hub, nullptr);
    QMdiSubWindow* sub = subOf(hub);
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    // Nor does the keyboard close it.
    QTest::keyClick(sub, Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_EQ(OpenedForm("FrmKakusyu"), hub);
    hub->CmdEnd->click();
    expectOnlyTheMenu("メニュー");
}

// Enter on a focused button presses it: 変換開始 of the bank rename asks its question.
TEST_F(Frame, EnterOnAFocusedButtonPressesIt) {
    dbs().DbKihon.execute("INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (1, '東西銀行 本店')");
    masters::FrmKakusyu* hub = openHub(menu());
    ASSERT_NE(hub, nullptr);
    hub->CmdTou1[3]->click();
    settle();
    auto* bank = qobject_cast<masters::FrmGinko*>(OpenedForm("FrmGinko"));
    ASSERT_NE(bank, nullptr);
    messages.clear();
    whileModal([&] { bank->cmdConvert->click(); },
               [this](QDialog* d) {
                   auto* rename = qobject_cast<masters::FrmGinkoConvert*>(d);
                   ASSERT_NE(rename, nullptr);
                   QApplication::setActiveWindow(rename);
                   ASSERT_TRUE(QTest::qWaitForWindowActive(rename));
                   rename->txtSiten->setFocus();
                   QTest::keyClick(rename->txtSiten, Qt::Key_Return);  // to 変換開始, renaming nothing
                   EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
                   ASSERT_EQ(QApplication::focusWidget(), rename->cmdStart);
                   QTest::keyClick(rename->cmdStart, Qt::Key_Return);
                   EXPECT_EQ(messages.size(), 1);
                   EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("銀行登録および振込先銀行を"))) << messages.value(0).toStdString();
               });
}

TEST_F(Frame, SettingsEditorPutsTheFocusIntoSiyouNoOnEveryActivation) {
    // A layout of 24 items before 2015: the first activation marks "２４項目".
    dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [仕様番号] = 250, [現在年度] = 2014, [現在月] = 4");
    settings(2014, 4);
    masters::FrmJigyosyo* ed = openSettingsEditor(menu());
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), ed->SiyouNo);
    EXPECT_TRUE(ed->OptionMeisai24->isChecked());

    QWidget* other = new QWidget;
    other->resize(200, 100);
    ShowInFrame(other);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ed->Jigyosyo->setFocus();
        ed->OptionMeisai30->setChecked(true);
        area()->setActiveSubWindow(subOf(other));
        area()->setActiveSubWindow(subOf(ed));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), ed->SiyouNo);
        // The option is marked by the first activation only.
        EXPECT_TRUE(ed->OptionMeisai30->isChecked());
    }

    // A leave check's box, once closed, leaves the focus in the box it refused.
    ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
        messages << r.text;
        QDialog box(frame);
        QTimer::singleShot(0, &box, &QDialog::accept);
        box.exec();
        return int(ui::vbOK);
    });
    ed->KijunNisu->setFocus();
    ed->KijunNisu->setText("32");
    ed->KijunJikan->setFocus();
    settle();
    EXPECT_EQ(messages.value(0), QStringLiteral("１～３１までの数値を入力して下さい．"));
    EXPECT_EQ(frame->focusWidget(), ed->KijunNisu);
}

TEST_F(Frame, PreviousYearArchiveInCapitalsIsOfferedAndOpens) {
    // A registered business: the settings load stops at a row without a name.
    dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店', [現在年度] = 2023, [現在月] = 12");
    const QString archive = dir.filePath(" 2023");
    ASSERT_TRUE(QDir().mkpath(archive));
    for (const char* name : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"})
        ASSERT_TRUE(QFile::copy(dir.filePath(name), archive + "/" + QString::fromLatin1(name).toUpper()));
    dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [現在年度] = 2024, [現在月] = 1");
    LoadJigyosyoData();
    SetProcessingMonthNumbers();
    SharedSettings& s = sharedSettings();
    s.KyuyoDbPath = dir.filePath("pelkan.mdb");  // the start-up's paths, for the way back
    s.SyokuinDbPath = dir.filePath("syokuin.mdb");
    s.KihonDbPath = dir.filePath("kihon.mdb");
    CloseForm(menu());
    settle();
    ShowMenu();
    frmMenu* m = menu();
    ASSERT_TRUE(m->cmdhos[4]->isVisibleTo(m));
    EXPECT_EQ(m->cmdhos[4]->text(), QStringLiteral("2023年データ"));

    ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
        messages << r.text;
        return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
    });
    m->cmdhos[4]->click();
    EXPECT_EQ(messages, QStringList{askSwitchToArchive(202301)});
    EXPECT_EQ(QFileInfo(dbs().DbKyuyo.name()).fileName(), QStringLiteral("PELKAN.MDB"));
    EXPECT_EQ(QFileInfo(dbs().DbKihon.name()).fileName(), QStringLiteral("KIHON.MDB"));
    EXPECT_EQ(sharedSettings().GenzaiNendo, 2023);
    EXPECT_EQ(sharedSettings().DataNengetu, 202301);
    EXPECT_EQ(m->cmdhos[4]->text(), kCaptionCurrentData);
    // A print joins the data folder and the lower-case name, and finds the archive's file.
    jet::Database joined = jet::Database::open(sharedSettings().KyuyoDbFolder + "pelkan.mdb", true);
    EXPECT_EQ(QFileInfo(joined.name()).fileName(), QStringLiteral("PELKAN.MDB"));
    joined.close();

    EXPECT_FALSE(openFilesUnder(archive).isEmpty());

    m->cmdhos[4]->click();
    EXPECT_EQ(QFileInfo(dbs().DbKyuyo.name()).fileName(), QStringLiteral("pelkan.mdb"));
    EXPECT_EQ(sharedSettings().GenzaiNendo, 2024);
    // Back on this year's data, the archive's three files are closed.
    EXPECT_EQ(openFilesUnder(archive), QStringList());
}

TEST_F(Frame, YearlyCloseOnANetworkPathIsRefusedWithoutATitleOfItsOwn) {
    EXPECT_TRUE(RefuseYearlyCloseOnNetwork("//server/share/data/pelkan.mdb"));
    EXPECT_EQ(messages, QStringList{kMsgYearlyNetwork});
    EXPECT_EQ(titles, QStringList{ui::ApplicationTitle});
    messages.clear();
    EXPECT_FALSE(RefuseYearlyCloseOnNetwork(dbs().DbKyuyo.name()));
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
