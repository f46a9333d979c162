#include "app/MenuModel.h"

#include "tax/YearTables.h"

#include "common/ClassDatetime.h"
#include "common/YearVersions.h"

namespace pelkan::app {

bool IsSyoyoMonth(const MenuSettings& s) {
    for (const QDate& d : s.SyoyoSikyuDate) {
        if (d.isValid() && d.month() == s.GenzaiGetu && d.year() > 1990) return true;
    }
    return false;
}

QString NotBonusMonthMessage(const MenuSettings& s) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(s.GenzaiNendo * 10000 + s.GenzaiGetu * 100 + 1, w);
    QString text = kMsgNotBonusMonth + QStringLiteral("\r\n%1%2年%3月の賞与支給日は登録されていません．")
                                           .arg(w.Gengou)
                                           .arg(w.Nen, 2, 10, QLatin1Char('0'))
                                           .arg(w.Tuki, 2, 10, QLatin1Char('0'));
    QStringList set;
    for (const QDate& d : s.SyoyoSikyuDate)
        if (d.isValid() && d.year() > 1990) set << QStringLiteral("%1月%2日").arg(d.month()).arg(d.day());
    if (!set.isEmpty()) text += QStringLiteral("\r\n（登録されている賞与支給日：%1）").arg(set.join(QStringLiteral("，")));
    return text;
}

bool nenjiKousinEnabled(const MenuSettings& s) { return s.GenzaiGetu == 12 && s.NenjiKousinFlag; }

namespace {

MenuAction open(const QString& form, bool closes, SetFirst first = {}) {
    MenuAction a;
    a.kind = ActionKind::OpenForm;
    a.formName = form;
    a.closesMenu = closes;
    a.setFirst = std::move(first);
    return a;
}

MenuAction message(const QString& text) {
    MenuAction a;
    a.kind = ActionKind::Message;
    a.message = text;
    return a;
}

MenuAction kind(ActionKind k, const QString& question = {}) {
    MenuAction a;
    a.kind = k;
    a.question = question;
    return a;
}

MenuAction tou(int index, int ym) {
    switch (index) {
    case 0: return open(versionForm(QStringLiteral("FrmTou0"), ym), true);
    case 1: return open(QStringLiteral("FrmTou1_Parent"), true);
    }
    return {};
}

MenuAction kyu(int index, int ym, const MenuSettings& s) {
    switch (index) {
    case 0: {
        const YearVersion* v = versionFor(QStringLiteral("FrmKyu0"), ym, {s.SiyouBango, s.MeisaiSu});
        // In the years of the 2007 form an installation of layout 200 and above enters 24 items.
        if (!v) return message(kMsg24Items);
        return open(v->formName, !v->keepsMenu);
    }
    case 1: return open(QStringLiteral("FrmPrint"), true, {QStringLiteral("PrintDocKind"), 0});
    case 2: return open(QStringLiteral("FrmPrint"), true, {QStringLiteral("PrintDocKind"), 1});
    case 3: {
        MenuAction a = kind(ActionKind::BumonSyukei);
        a.bumonArg = 0;
        return a;
    }
    case 4: return open(QStringLiteral("FrmGinkoFurikomi"), true, {QStringLiteral("FurikomiKind"), 0});
    case 5: return kind(ActionKind::MonthlyClose, kAskMonthlyClose);
    }
    return {};
}

MenuAction syo(int index, int ym, const MenuSettings& s) {
    if (index < 0 || index > 4) return {};
    if (!IsSyoyoMonth(s)) return message(NotBonusMonthMessage(s));
    switch (index) {
    case 0: return open(versionForm(QStringLiteral("FrmSho0"), ym), true);
    case 1: return open(QStringLiteral("FrmPrint"), true, {QStringLiteral("PrintDocKind"), 2});
    case 2: return open(QStringLiteral("FrmPrint"), true, {QStringLiteral("PrintDocKind"), 3});
    case 3: {
        MenuAction a = kind(ActionKind::BumonSyukei);
        a.bumonArg = 1;
        return a;
    }
    default: return open(QStringLiteral("FrmGinkoFurikomi"), true, {QStringLiteral("FurikomiKind"), 1});
    }
}

MenuAction nen(int index, int ym) {
    switch (index) {
    case 0: return open(versionForm(QStringLiteral("FrmNen0"), ym), true);
    case 1: return kind(ActionKind::NenchoFlow);
    case 2: return open(QStringLiteral("FrmGensenSokatu"), true);
    case 3: return open(QStringLiteral("FormSelPrinter"), true);
    case 4: return open(QStringLiteral("FrmTingin"), true, {QStringLiteral("TinginMode"), 1});
    case 5: return open(QStringLiteral("FrmTingin"), true, {QStringLiteral("TinginMode"), 2});
    case 6: return kind(ActionKind::YearlyClose, kAskYearlyClose);
    }
    return {};
}

MenuAction hos(int index) {
    switch (index) {
    case 0: return open(QStringLiteral("FrmKakusyu"), true);
    case 1: return open(QStringLiteral("FormBackUp"), true, {QStringLiteral("BackUpMode"), 0});
    case 2: return open(QStringLiteral("FormBackUp"), true, {QStringLiteral("BackUpMode"), 1});
    case 4: return kind(ActionKind::DataSwitch);
    }
    return {};  // 3: the password button has no action
}

}  // namespace

MenuAction resolveButton(MenuGroup group, int index, const MenuSettings& s) {
    const int ym = s.SyoriDate.year() * 100 + s.SyoriDate.month();
    switch (group) {
    case MenuGroup::Tou: return tou(index, ym);
    case MenuGroup::Kyu: return kyu(index, ym, s);
    case MenuGroup::Syo: return syo(index, ym, s);
    case MenuGroup::Nen: return nen(index, ym);
    case MenuGroup::Hos: return hos(index);
    case MenuGroup::End: return kind(ActionKind::Quit, kAskQuit);
    }
    return {};
}

QString versionLabel(const QString& release) { return QStringLiteral("ハルモ  Version ") + release; }

QStringList taxInstallersOnLoad(int year) { return tax::installersOfYear(year); }

QList<YearTaxInstaller> taxInstallersAfterYearlyClose(int newYear) {
    // The close runs every installer of the year as the menu runs it; where the tax years say so,
    // a failure of the new year's own set ends the program.
    const tax::TaxYear& y = tax::taxYearOf(newYear);
    const QString own = y.fromYear == newYear && y.closeStopsOnOwnSet.value_or(false) ? tax::installerName(newYear) : QString();
    QList<YearTaxInstaller> list;
    for (const QString& name : taxInstallersOnLoad(newYear))
        list.append({name, name == own});
    return list;
}

DataButtonAtLoad dataButtonAtLoad(const MenuSettings& s) {
    if (s.GenzaiNengetu != s.DataNengetu) return DataButtonAtLoad::ShowReturn;
    return s.GenzaiGetu == 1 ? DataButtonAtLoad::Search : DataButtonAtLoad::Hide;
}

}  // namespace pelkan::app
