-- syokuin.mdb: the staff database as delivered: four tables of one row per employee, key 職員ID.
-- 計算区分.介護保険 and the work table 印刷用銀行名 come with the start-up upgrade.

-- Dates are stored as the text the screens write (era form or yyyy/m/d).
CREATE TABLE [基本情報] (
  [職員ID] LONG,
  [名字] TEXT(20),
  [名前] TEXT(20),
  [ﾌﾘｶﾞﾅ] TEXT(40),
  [性別] YESNO,
  [生年月日] TEXT(20),
  [郵便番号] TEXT(10),
  [住所１] TEXT(50),
  [住所２] TEXT(50),
  [自宅電話] TEXT(20),
  [所属名] TEXT(50),
  [配属名] TEXT(50),
  [入職年月日] TEXT(20),
  [退職年月日] TEXT(20),
  [支払科目] TEXT(10),
  [振込銀行名] TEXT(50),
  [振込口座番号] TEXT(20),
  [預金種別] SHORT,
  [勤務種別] SHORT,
  [勤務形態] SHORT,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID]));

CREATE TABLE [本人区分] (
  [職員ID] LONG,
  [未成年] YESNO,
  [障害者] SHORT,
  [老年者] YESNO,
  [勤労学生] YESNO,
  [災害者] YESNO,
  [外国人] YESNO,
  [特寡婦] YESNO,
  [寡夫婦] YESNO,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID]));

CREATE TABLE [家族区分] (
  [職員ID] LONG,
  [配偶者] SHORT,
  [老人扶養] LONG,
  [同居老親等] LONG,
  [その他扶養者] LONG,
  [特定扶養者] LONG,
  [特別障害者] LONG,
  [同居特別障害者] LONG,
  [一般障害者] LONG,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID]));

CREATE TABLE [計算区分] (
  [職員ID] LONG,
  [在職状況] SHORT,
  [残業計算] SHORT,
  [給与計算] SHORT,
  [税金欄] SHORT,
  [雇用保険] SHORT,
  [医療保険] SHORT,
  [年金] SHORT,
  [給与支給] SHORT,
  [賞与支給] SHORT,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID]));
