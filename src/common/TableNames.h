#pragma once
// Every table the program reads or writes, named once. SQL texts take a name through arg(), e.g.
// u"SELECT * FROM [%1] WHERE [銀行ID] = ?"_s.arg(tables::GinkoMaster), so a table is spelled only
// here and a misspelt constant fails to build instead of failing at run time.
#include <QString>

namespace pelkan::tables {

// The base database: banks, departments, assignments.
inline const QString GinkoMaster = QStringLiteral("銀行マスター");
inline const QString SyozokuMaster = QStringLiteral("所属マスター");
inline const QString HaizokuMaster = QStringLiteral("配属マスター");

// The staff database: the four tables of one employee's record, keyed by 職員ID.
inline const QString KihonJoho = QStringLiteral("基本情報");
inline const QString HoninKubun = QStringLiteral("本人区分");
inline const QString KazokuKubun = QStringLiteral("家族区分");
inline const QString KeisanKubun = QStringLiteral("計算区分");
// The bank names of the transfer list, refilled before each print.
inline const QString InsatuGinko = QStringLiteral("印刷用銀行名");

// The payroll database: settings and item set-up.
inline const QString Jigyosyo = QStringLiteral("事業所データ");
inline const QString KyuyoToroku = QStringLiteral("給与登録テーブル");
inline const QString KintaiToroku = QStringLiteral("勤怠登録テーブル");
inline const QString TankaSansyutu = QStringLiteral("単価算出条件");
inline const QString KyuyoMeisai = QStringLiteral("給与明細テーブル");
inline const QString SyoyoMeisai = QStringLiteral("賞与明細テーブル");
// The 20-item set-up kept aside while the 24-item layout is in use.
inline const QString KyuyoToroku24 = QStringLiteral("24給与登録テーブル");
inline const QString KyuyoMeisai24 = QStringLiteral("24給与明細テーブル");
inline const QString SyoyoKeisan = QStringLiteral("T_賞与計算");

// The payroll database: per employee and month.
inline const QString KyuyoMaster = QStringLiteral("給与マスター");
inline const QString KyuyoMasterKeisan = QStringLiteral("給与マスター計算");
inline const QString Getuji = QStringLiteral("給与（月次）");
inline const QString Syoyo = QStringLiteral("賞与");
inline const QString Nencho = QStringLiteral("年調");
// The month passwords of the data year.
inline const QString GetujiPassword = QStringLiteral("T_月次パスワード");

// The payroll database: deduction settings and withholding tables. The withholding tables also
// exist once per year, under the year's prefix (see tax::tableName).
inline const QString KyuyoFuyo = QStringLiteral("給与扶養・他控除");
inline const QString NenchoKiso = QStringLiteral("年調基礎・扶養等控除額");
inline const QString KyuyoKouran = QStringLiteral("給与甲欄税率表");
inline const QString KyuyoKojogo = QStringLiteral("給与所得控除後の額");
inline const QString KyuyoOtsuran = QStringLiteral("給与乙欄税率表");
inline const QString KyuyoOtsuKaisa = QStringLiteral("給与乙欄階差表");
inline const QString KyuyoOtsuKeisan = QStringLiteral("給与乙欄計算");
inline const QString SyoyoKouran = QStringLiteral("賞与甲欄税率表");
inline const QString SyoyoOtsuran = QStringLiteral("賞与乙欄税率表");
inline const QString NenchoKojogo = QStringLiteral("年調所得控除後");
inline const QString NenchoNenzei = QStringLiteral("年調年税額");
inline const QString NenchoKijun = QStringLiteral("年調計算基準額");

// The payroll database: work tables the reports read, refilled by each run.
inline const QString InsatuGensenbo = QStringLiteral("印刷用源泉徴収簿");
inline const QString InsatuSokatu = QStringLiteral("印刷用源泉総括表");
inline const QString InsatuSokatuSonsitu = QStringLiteral("印刷用源泉総括損失");
inline const QString InsatuTingin = QStringLiteral("印刷用賃金台帳");
inline const QString BumonSyukei = QStringLiteral("部門別集計");
inline const QString BumonSyukeiHoken = QStringLiteral("部門別集計保険");
inline const QString SokatuHikazei = QStringLiteral("源泉総括非課税差額");
inline const QString PList = QStringLiteral("P_LIST");

// The special-reduction database, a file of its own beside the payroll database.
inline const QString TokuGen = QStringLiteral("特別減税");
inline const QString GenzeiTuki = QStringLiteral("減税月");

}  // namespace pelkan::tables
