// The retiree list of the yearly close on delivered databases.
#include "app/FrmTaisyoku.h"
#include "close_fixture.h"
#include "platform/ui/MessageBox.h"
#include "support/RecordedBoxes.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace pelkan;
using namespace pelkan::app;
using close_test::insert;

namespace {

struct Retirees : close_test::CloseFixture, test::RecordedBoxes {
    void SetUp() override {
        CloseFixture::SetUp();
        answer = ui::vbOK;
        recordBoxes();
        // id, surname, name, reading, retirement date, joining date
        const QList<std::tuple<int, QString, QString, QString, QVariant, QVariant>> staff = {
            {1, "山田", "太郎", "ﾔﾏﾀﾞ", "2021/10/1", "2015/4/1"}, {2, "佐藤", "花子", "ｻﾄｳ", "2020/3/31", QVariant()},
            {3, "鈴木", "一郎", "ｽｽﾞｷ", "2020/3/31", QVariant()}, {4, "田中", "次郎", "ﾀﾅｶ", QVariant(), QVariant()},
            {5, "高橋", "三郎", "ﾀｶﾊｼ", "未定", QVariant()},       {6, "伊藤", "四郎", "ｲﾄｳ", "2030/1/5", QVariant()},
            {7, "渡辺", "五郎", "ﾜﾀﾅﾍﾞ", "2021/3/31", "2021/6/1"}, {8, "中村", "六郎", "ﾅｶﾑﾗ", "2022/3/31", QVariant()}};
        for (const auto& [id, sei, mei, kana, date, joined] : staff) {
            insert(syokuin(), "基本情報",
                   {{"職員ID", id}, {"名字", sei}, {"名前", mei}, {"ﾌﾘｶﾞﾅ", kana}, {"退職年月日", date}, {"入職年月日", joined}});
            for (const char* t : {"本人区分", "家族区分", "計算区分"}) insert(syokuin(), t, {{"職員ID", id}});
            insert(kyuyo(), "給与マスター", {{"職員ID", id}});
            insert(kyuyo(), "年調", {{"職員ID", id}});
        }
    }
    void TearDown() override {
        stopBoxes();
        CloseFixture::TearDown();
    }
    qint64 rowsOf(int id) {
        qint64 n = 0;
        for (const char* t : {"基本情報", "本人区分", "家族区分", "計算区分"})
            n += syokuin().scalar(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [職員ID] = ?").arg(t), {id}).toLongLong();
        for (const char* t : {"給与マスター", "年調"})
            n += kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [職員ID] = ?").arg(t), {id}).toLongLong();
        return n;
    }
    static QStringList lines(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
};

TEST_F(Retirees, ListsDatedRetireesInDateOrder) {
    EXPECT_TRUE(hasRetirees(syokuin(), 2021));
    FrmTaisyoku f(2021);
    EXPECT_EQ(f.windowTitle(), "退職者一覧表");
    // By the date, not its text; the same date by reading; no date or a text that is none: not
    // listed. Nor a leaving of a later year (伊藤, 中村), nor one he came back from (渡辺).
    EXPECT_EQ(lines(f.lstName), QStringList({"佐藤　花子", "鈴木　一郎", "山田　太郎"}));
    EXPECT_EQ(lines(f.lstTaisyoku), QStringList({"令和02年03月31日", "令和02年03月31日", "令和03年10月01日"}));
    EXPECT_EQ(f.lstName->item(0)->data(Qt::UserRole).toLongLong(), 2);
    EXPECT_FALSE(f.lstTaisyoku->isEnabled());
    EXPECT_EQ(f.LabelTaisyokuCount->text(), "３人");

    f.lstName->item(2)->setSelected(true);
    emit f.lstName->itemClicked(f.lstName->item(2));
    EXPECT_TRUE(f.lstTaisyoku->item(2)->isSelected());

    // At the close of 2019 none had left yet.
    EXPECT_FALSE(hasRetirees(syokuin(), 2019));
    syokuin().execute("UPDATE [基本情報] SET [退職年月日] = Null");
    EXPECT_FALSE(hasRetirees(syokuin(), 2021));
}

TEST_F(Retirees, DeletesTheSelectedOnes) {
    FrmTaisyoku f(2030);
    f.lstName->item(0)->setSelected(true);  // 佐藤 (2)
    f.lstName->item(2)->setSelected(true);  // 山田 (1)
    f.lstName->item(4)->setSelected(true);  // 伊藤 (6)
    EXPECT_EQ(f.CountSelected(), 3);
    f.cmdDel->click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, "選択されている退職者を削除します．．．\r\nよろしいですか？");
    EXPECT_EQ(boxes[0].title, "削除の確認");
    EXPECT_EQ(boxes[0].buttons, ui::MsgButtons::OKCancel);
    EXPECT_EQ(boxes[1].text, "退職者を３件削除しました。");
    EXPECT_EQ(boxes[1].icon, ui::MsgIcon::Information);
    EXPECT_EQ(boxes[1].title, "退職者一覧表");
    for (int id : {1, 2, 6}) EXPECT_EQ(rowsOf(id), 0) << id;
    for (int id : {3, 4, 5, 7, 8}) EXPECT_EQ(rowsOf(id), 6) << id;
    EXPECT_EQ(lines(f.lstName), QStringList({"鈴木　一郎", "中村　六郎"}));
    EXPECT_EQ(lines(f.lstTaisyoku), QStringList({"令和02年03月31日", "令和04年03月31日"}));
    EXPECT_EQ(f.LabelTaisyokuCount->text(), "２人");
}

TEST_F(Retirees, AFailingEmployeeStaysWholeAndListed) {
    kyuyo().execute("DROP TABLE [年調]");  // every payroll delete now fails
    FrmTaisyoku f(2021);
    f.lstName->item(0)->setSelected(true);
    f.cmdDel->click();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[1].icon, ui::MsgIcon::Critical);
    EXPECT_TRUE(boxes[1].text.startsWith("次の退職者を削除できませんでした。")) << boxes[1].text.toStdString();
    EXPECT_EQ(boxes[2].text, "退職者を０件削除しました。");
    EXPECT_EQ(syokuin().scalar("SELECT Count(*) FROM [基本情報] WHERE [職員ID] = 2").toInt(), 1);
    EXPECT_EQ(kyuyo().scalar("SELECT Count(*) FROM [給与マスター] WHERE [職員ID] = 2").toInt(), 1);
    EXPECT_EQ(f.lstName->count(), 3);
}

TEST_F(Retirees, RefusalsAndQuestions) {
    FrmTaisyoku f(2021);
    f.show();
    f.cmdDel->click();  // nothing selected
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "削除する退職者を選択してください。");
    EXPECT_EQ(boxes[0].icon, ui::MsgIcon::Critical);
    EXPECT_EQ(boxes[0].title, "退職者一覧表");

    answer = ui::vbCancel;
    f.lstName->item(1)->setSelected(true);
    f.LabelTaisyokuCount->clear();
    f.cmdDel->click();  // cancelled: nothing deleted, the count shown again
    EXPECT_EQ(rowsOf(3), 6);
    EXPECT_EQ(f.LabelTaisyokuCount->text(), "３人");

    boxes.clear();
    f.cmdClose->click();  // names remain: asked, Cancel keeps the list open
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "表示されている退職者の登録データは残ります．．．よろしいですか？");
    EXPECT_EQ(boxes[0].title, "退職者の削除確認");
    EXPECT_TRUE(f.isVisible());
    answer = ui::vbOK;
    f.cmdClose->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

}  // namespace
