// The tax-table editor without widgets: which version opens for a year, which tables and
// rights each grid has, the store-and-load sequence of the page switches, and the box rules.
#include "tax/DeductionSettings.h"
#include "tax/ZeihyoEditor.h"
#include "tax/ZeihyoProfile.h"

#include <gtest/gtest.h>

using namespace pelkan::tax;
using namespace Qt::StringLiterals;

namespace {

// Records what the editor asks of the settings rows; a save fails while failSave is set.
class RecordingRows : public SettingsRows {
public:
    QStringList calls;
    bool failSave = false;
    QList<QStringList> saved;

    QStringList LoadKyuyoFuyo() override {
        calls << u"LoadKyuyoFuyo"_s;
        return {u"31,667"_s, u"0"_s, u".0"_s, u".0"_s};
    }
    SaveResult SaveKyuyoFuyo(const QStringList& t) override { return save(u"SaveKyuyoFuyo"_s, t); }
    QStringList LoadNenchoKiso() override {
        calls << u"LoadNenchoKiso"_s;
        return QStringList(9, u"38"_s);
    }
    SaveResult SaveNenchoKiso(const QStringList& t) override { return save(u"SaveNenchoKiso"_s, t); }
    void discard() override { calls << u"discard"_s; }

private:
    SaveResult save(const QString& name, const QStringList& t) {
        calls << name;
        if (failSave) return {false, u"保存できませんでした。"_s};
        saved << t;
        return {};
    }
};

}  // namespace

TEST(ZeihyoVersion, HubChoosesByProcessingYear) {
    const struct {
        int year;
        const char* form;
    } cases[] = {
        {1999, "FrmZeihyo"},     {2006, "FrmZeihyo"},     {2007, "FrmZeihyo_H19"}, {2012, "FrmZeihyo_H19"},
        {2013, "FrmZeihyo_H25"}, {2014, "FrmZeihyo_H25"}, {2015, "FrmZeihyo_H27"}, {2016, "FrmZeihyo_H28"},
        {2025, "FrmZeihyo_H28"},
    };
    for (const auto& c : cases) EXPECT_EQ(zeihyoFormForYear(c.year), QString::fromLatin1(c.form)) << c.year;
}

TEST(ZeihyoProfile, TablesOfEachVersionAndYear) {
    using G = ZeihyoGrid;
    using V = ZeihyoVersion;
    const struct {
        V version;
        int year;
        G grid;
        const char16_t* table;
    } cases[] = {
        {V::Zeihyo, 2005, G::KyuyoDB0, u"給与甲欄税率表"},
        {V::H19, 2010, G::KyuyoDB1, u"給与乙欄税率表"},
        {V::H19, 2010, G::DBGrid1, u"年調年税額"},
        {V::H25, 2014, G::SyoyoDB0, u"2013賞与甲欄税率表"},
        {V::H25, 2014, G::NenchoDB1, u"2013年調所得控除後"},
        {V::H25, 2012, G::NenchoDB1, u"年調所得控除後"},  // year-end tables before 2013 unprefixed
        {V::H25, 2012, G::KyuyoDB2, u"2013給与所得控除後の額"},
        {V::H27, 2015, G::KyuyoDB1, u"2015給与乙欄税率表"},
        {V::H27, 2015, G::DBGrid1, u"2013年調年税額"},
        {V::H27, 2016, G::SyoyoDB1, u"2016賞与乙欄税率表"},
        {V::H27, 2016, G::NenchoDB1, u"2013年調所得控除後"},
        {V::H28, 2016, G::KyuyoDB0, u"2016給与甲欄税率表"},
        {V::H28, 2019, G::KyuyoDB2, u"2017給与所得控除後の額"},
        {V::H28, 2019, G::DBGrid1, u"2017年調年税額"},
        {V::H28, 2020, G::KyuyoDB1, u"2020給与乙欄税率表"},
        {V::H28, 2025, G::NenchoDB1, u"2020年調所得控除後"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zeihyoProfile(c.version, c.year).table(c.grid), QString::fromUtf16(c.table))
            << zeihyoFormName(c.version).toStdString() << ' ' << c.year << ' ' << int(c.grid);
    // One step table for every version and year.
    for (V v : {V::Zeihyo, V::H19, V::H25, V::H27, V::H28})
        for (int year : {2005, 2013, 2016, 2019, 2020, 2025})
            EXPECT_EQ(zeihyoProfile(v, year).table(G::NenchoDB0), u"年調計算基準額"_s);
}

TEST(ZeihyoProfile, YearEndGridsReadOnlyFrom2013VersionsOn) {
    for (ZeihyoVersion v : {ZeihyoVersion::Zeihyo, ZeihyoVersion::H19, ZeihyoVersion::H25, ZeihyoVersion::H27,
                            ZeihyoVersion::H28}) {
        const ZeihyoProfile p = zeihyoProfile(v, 2020);
        const bool older = v == ZeihyoVersion::Zeihyo || v == ZeihyoVersion::H19;
        for (int g = 0; g < kZeihyoGridCount; ++g) {
            const bool yearEnd = zeihyoGridPage(ZeihyoGrid(g)) == ZeihyoPage::Nencho;
            EXPECT_EQ(p.readOnly(ZeihyoGrid(g)), yearEnd && !older) << zeihyoFormName(p.version).toStdString() << ' ' << g;
        }
    }
}

TEST(ZeihyoProfile, SecondaryColumnGridByVersion) {
    const auto first = [](ZeihyoVersion v) {
        return zeihyoProfile(v, 2015).layout(ZeihyoGrid::KyuyoDB1).columns.first().field;
    };
    EXPECT_EQ(first(ZeihyoVersion::Zeihyo), u"区分"_s);
    EXPECT_EQ(first(ZeihyoVersion::H19), u"区分"_s);
    EXPECT_EQ(first(ZeihyoVersion::H25), u"区分"_s);
    EXPECT_EQ(first(ZeihyoVersion::H27), u"課税所得金額"_s);
    EXPECT_EQ(first(ZeihyoVersion::H28), u"課税所得金額"_s);
    const GridLayout bonus = zeihyoProfile(ZeihyoVersion::H28, 2020).layout(ZeihyoGrid::SyoyoDB0);
    ASSERT_EQ(bonus.columns.size(), 9);
    EXPECT_EQ(bonus.columns[8].field, u"扶養７課税所得金額"_s);
    EXPECT_EQ(bonus.captions[1], u"扶養０人"_s);
}

TEST(ZeihyoEditor, PageSwitchStoresTheRowLeftThenLoadsTheRowChosen) {
    RecordingRows rows;
    ZeihyoEditor ed(zeihyoProfile(ZeihyoVersion::H28, 2020), rows);
    using P = ZeihyoPage;
    const struct {
        P to;
        QStringList calls;
    } steps[] = {
        {P::Kyuyo, {u"LoadKyuyoFuyo"_s}},  // the window's load
        {P::Syoyo, {u"SaveKyuyoFuyo"_s}},
        {P::Nencho, {u"LoadNenchoKiso"_s}},
        {P::Kyuyo, {u"SaveNenchoKiso"_s, u"LoadKyuyoFuyo"_s}},
        {P::Nencho, {u"SaveKyuyoFuyo"_s, u"LoadNenchoKiso"_s}},
        {P::Syoyo, {u"SaveNenchoKiso"_s}},
    };
    for (const auto& s : steps) {
        rows.calls.clear();
        EXPECT_TRUE(ed.choose(s.to).ok);
        EXPECT_EQ(rows.calls, s.calls) << int(s.to);
        EXPECT_EQ(ed.page(), s.to);
        for (P k : {P::Kyuyo, P::Syoyo, P::Nencho}) EXPECT_EQ(ed.kindEnabled(k), k != s.to);
    }
    rows.calls.clear();
    EXPECT_TRUE(ed.close().ok);  // on the bonus page nothing is stored
    EXPECT_TRUE(rows.calls.isEmpty());

    ed.choose(P::Kyuyo);
    ed.kyuyoFuyo[0] = u"1,234"_s;
    rows.calls.clear();
    EXPECT_TRUE(ed.close().ok);
    EXPECT_EQ(rows.calls, QStringList{u"SaveKyuyoFuyo"_s});
    EXPECT_EQ(rows.saved.last()[0], u"1,234"_s);
}

TEST(ZeihyoEditor, FailedStoreKeepsThePageAndTheTypedValues) {
    RecordingRows rows;
    ZeihyoEditor ed(zeihyoProfile(ZeihyoVersion::H19, 2010), rows);
    ed.load();
    ed.kyuyoFuyo[2] = u"abc"_s;
    rows.failSave = true;
    rows.calls.clear();

    const StepResult r = ed.choose(ZeihyoPage::Nencho);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(rows.calls, QStringList{u"SaveKyuyoFuyo"_s});  // nothing loaded over the typed values
    EXPECT_EQ(ed.page(), ZeihyoPage::Kyuyo);
    EXPECT_EQ(ed.kyuyoFuyo[2], u"abc"_s);
    EXPECT_FALSE(ed.close().ok);
    EXPECT_TRUE(ed.rowOpen(ZeihyoPage::Kyuyo));

    rows.failSave = false;  // corrected: the switch goes through
    EXPECT_TRUE(ed.choose(ZeihyoPage::Nencho).ok);
    EXPECT_EQ(ed.page(), ZeihyoPage::Nencho);

    rows.failSave = true;  // closing regardless gives the row up
    ed.discard();
    rows.calls.clear();
    EXPECT_TRUE(ed.close().ok);
    EXPECT_TRUE(rows.calls.isEmpty());
}

TEST(ZeihyoEditor, TabsOnChoosingAPage) {
    RecordingRows rows;
    // The older versions keep the tab last shown and start at their design tab.
    ZeihyoEditor old(zeihyoProfile(ZeihyoVersion::Zeihyo, 2005), rows);
    old.load();
    EXPECT_EQ(old.tab(ZeihyoPage::Kyuyo), 0);
    EXPECT_EQ(old.tab(ZeihyoPage::Syoyo), 1);
    EXPECT_EQ(old.tab(ZeihyoPage::Nencho), 2);
    old.setTab(ZeihyoPage::Kyuyo, 1);
    old.choose(ZeihyoPage::Syoyo);
    old.choose(ZeihyoPage::Kyuyo);
    EXPECT_EQ(old.tab(ZeihyoPage::Kyuyo), 1);
    EXPECT_EQ(zeihyoProfile(ZeihyoVersion::H19, 2010).initialTab[1], 0);

    // From 2013 on a page opens at its first tab every time.
    for (ZeihyoVersion v : {ZeihyoVersion::H25, ZeihyoVersion::H28}) {
        ZeihyoEditor ed(zeihyoProfile(v, 2020), rows);
        ed.load();
        ed.choose(ZeihyoPage::Nencho);
        EXPECT_EQ(ed.tab(ZeihyoPage::Nencho), 0);
        ed.setTab(ZeihyoPage::Nencho, 2);
        ed.choose(ZeihyoPage::Kyuyo);
        ed.choose(ZeihyoPage::Nencho);
        EXPECT_EQ(ed.tab(ZeihyoPage::Nencho), 0);
    }
}

TEST(SettingsBoxes, TypingIsRefusedWhereTheColumnCannotHoldIt) {
    const struct {
        BoxKind kind;
        const char* text;
        TypedState state;
    } cases[] = {
        {BoxKind::Man, "32767", TypedState::Acceptable},
        {BoxKind::Man, "32768", TypedState::Invalid},
        {BoxKind::Man, "", TypedState::Intermediate},
        {BoxKind::Man, "1.5", TypedState::Intermediate},  // kept on view, refused as the box is left
        {BoxKind::Man, "-1", TypedState::Invalid},
        {BoxKind::Yen, "1,234,567", TypedState::Acceptable},
        {BoxKind::Yen, "2147483647", TypedState::Acceptable},
        {BoxKind::Yen, "2147483648", TypedState::Invalid},
        {BoxKind::Yen, "12a", TypedState::Invalid},
        {BoxKind::Factor, ".", TypedState::Acceptable},
        {BoxKind::Factor, "12.5", TypedState::Acceptable},
        {BoxKind::Factor, "1.2.3", TypedState::Invalid},
        {BoxKind::Factor, "99999999999999999999", TypedState::Invalid},  // past any decimal kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkTyped(c.kind, QString::fromLatin1(c.text)), c.state) << c.text;
    // A fraction its column cannot keep is refused naming the box, never dropped or rounded.
    const SettingsBox man = nenchoKisoBoxes()[0], factor = kyuyoFuyoBoxes()[2];
    EXPECT_TRUE(leaveRefusal(man, u"1.5"_s).contains(man.label));
    EXPECT_TRUE(leaveRefusal(man, u"15"_s).isEmpty());
    EXPECT_TRUE(leaveRefusal(factor, u"2.55"_s).contains(factor.label));
    EXPECT_TRUE(leaveRefusal(factor, u"2.50"_s).isEmpty());

    const SettingsBox gaku = nenchoKisoBoxes()[0];
    QString why;
    EXPECT_EQ(boxValue(gaku, u"38"_s, &why), QVariant(qint64(38)));
    EXPECT_FALSE(boxValue(gaku, u"40000"_s, &why).isValid());
    EXPECT_TRUE(why.contains(u"32,767"_s)) << why.toStdString();
    EXPECT_FALSE(boxValue(kyuyoFuyoBoxes()[2], QString(), &why).isValid());
    EXPECT_TRUE(why.contains(u"乙主賃掛率"_s));
    EXPECT_EQ(boxValue(kyuyoFuyoBoxes()[2], u"."_s, &why), QVariant(0.0));  // "###.#" of zero
}

// A box of whole yen or 万円 stores the number typed, read as a decimal: leading zeros are no
// digits of it, and a number past what any column holds is refused with the box's range.
TEST(SettingsBoxes, WholeBoxesStoreTheNumberTyped) {
    const SettingsBox yen = kyuyoFuyoBoxes()[0], man = nenchoKisoBoxes()[0];
    const struct {
        const SettingsBox& box;
        const char* text;
        QVariant stored;  // invalid: refused naming the range
    } cases[] = {
        {yen, "2,147,483,647", QVariant(qint64(2147483647))},
        {yen, "0000000000000000000031667", QVariant(qint64(31667))},
        {yen, "31667.0", QVariant(qint64(31667))},
        {yen, "99999999999999999999", QVariant()},
        {man, "000000000000000000038", QVariant(qint64(38))},
        {man, "123456789012345678901234567890", QVariant()},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(boxValue(c.box, QString::fromLatin1(c.text), &why), c.stored) << c.text;
        if (!c.stored.isValid()) {
            EXPECT_TRUE(why.contains(u"までの整数"_s)) << c.text << ": " << why.toStdString();
        }
        EXPECT_EQ(checkTyped(c.box.kind, QString::fromLatin1(c.text)),
                  c.stored.isValid() ? TypedState::Acceptable : TypedState::Invalid)
            << c.text;
    }
}

TEST(SettingsBoxes, FormatsOnLeavingABox) {
    EXPECT_EQ(leaveFormat(BoxKind::Yen, u"1234567"_s, {}), u"1,234,567"_s);
    EXPECT_EQ(leaveFormat(BoxKind::Factor, u"3"_s, u"###.0"_s), u"3.0"_s);
    EXPECT_EQ(leaveFormat(BoxKind::Factor, u"0"_s, u"###.0"_s), u".0"_s);
    EXPECT_EQ(leaveFormat(BoxKind::Factor, u"0"_s, u"###.#"_s), u"."_s);
    EXPECT_EQ(leaveFormat(BoxKind::Factor, u"3"_s, u"###.#"_s), u"3."_s);
    EXPECT_EQ(leaveFormat(BoxKind::Yen, u"abc"_s, {}), u"abc"_s);
    EXPECT_EQ(leaveFormat(BoxKind::Man, u"0038"_s, {}), u"0038"_s);
}
