-- pelkan.mdb: the payroll database as delivered.
-- This is the oldest structure the start-up upgrade starts from: the columns and tables that the
-- upgrade, the 30-item payslip switch or a screen adds later are not here; they come at the
-- first start. The unprefixed tax tables ship empty: the published tables of those years are
-- not carried, the user enters or imports them. The yearly tables (2013 ... 2020) are created
-- by the installers when the program needs them.

-- Business settings: a single row without a key.
CREATE TABLE [事業所データ] (
  [仕様番号] LONG,
  [ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ] LONG,
  [事業所名] TEXT(40),
  [郵便番号] TEXT(8),
  [住所１] TEXT(40),
  [住所２] TEXT(40),
  [電話番号] TEXT(16),
  [現在年度] LONG,
  [現在月] LONG,
  [基準日数] LONG,
  [基準時間] LONG,
  [有給付与更新月] LONG,
  [支払区分] LONG,
  [給与支給日] LONG,
  [賞与支給日１（月）] LONG,
  [賞与支給日１（日）] LONG,
  [賞与支給日２（月）] LONG,
  [賞与支給日２（日）] LONG,
  [賞与支給日３（月）] LONG,
  [賞与支給日３（日）] LONG,
  [普通残業掛率] LONG,
  [深夜残業掛率] LONG,
  [休日出勤掛率] LONG,
  [休日出勤深夜掛率] LONG,
  [労働保険掛率] LONG,
  [社保個人料率] LONG,
  [社保事業主料率] LONG,
  [賞与年金料率] LONG,
  [出金区分] LONG,
  [年末調整区分] LONG,
  [年調特別減税率] LONG,
  [年調特別減税上限額] LONG,
  [特別減税月] LONG,
  [特別減税率] LONG,
  [特別減税上限額] LONG);

-- The processing month (現在年度, 現在月) of a new installation is set by the maker.

INSERT INTO [事業所データ] ([仕様番号], [ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ], [支払区分], [普通残業掛率], [深夜残業掛率], [休日出勤掛率], [休日出勤深夜掛率], [出金区分], [年末調整区分], [有給付与更新月]) VALUES (200, 1, 0, 1250, 1500, 1350, 1600, 0, 0, 0);

-- Pay items 1-20 and deduction items 21-40 (1-26 and 27-52 once payslips have 30 items).
CREATE TABLE [給与登録テーブル] (
  [給与登録項目番号] SHORT,
  [給与登録項目名] TEXT(50),
  [入力区分] SHORT,
  [残業計算区分] SHORT,
  [計算式] TEXT(50),
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([給与登録項目番号]));
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (1, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (2, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (3, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (4, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (5, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (6, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (7, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (8, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (9, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (10, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (11, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (12, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (13, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (14, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (15, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (16, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (17, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (18, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (19, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (20, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (21, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (22, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (23, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (24, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (25, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (26, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (27, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (28, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (29, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (30, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (31, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (32, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (33, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (34, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (35, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (36, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (37, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (38, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (39, 0, 0);
INSERT INTO [給与登録テーブル] ([給与登録項目番号], [入力区分], [残業計算区分]) VALUES (40, 0, 0);

-- The 20 attendance items.
CREATE TABLE [勤怠登録テーブル] (
  [勤怠項目番号] SHORT,
  [勤怠項目名] TEXT(50),
  [表示勤怠項目名] TEXT(50),
  [入力区分] SHORT,
  [表示区分] SHORT,
  [勤怠種別] SHORT,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([勤怠項目番号]));
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (1, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (2, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (3, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (4, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (5, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (6, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (7, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (8, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (9, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (10, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (11, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (12, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (13, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (14, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (15, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (16, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (17, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (18, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (19, 0, 0, 0);
INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [入力区分], [表示区分], [勤怠種別]) VALUES (20, 0, 0, 0);

-- Unit-price rules: IDs 1, 2, 5 daily, 3, 4, 6 overtime, for the conditions 俸給(8H), 賃金, 俸給(10H).
-- A new installation computes a unit equal to its base until the rules are set; the
-- third condition (IDs 5 and 6) is offered only once its rule is set.
CREATE TABLE [単価算出条件] (
  [ID] SHORT,
  [数値1] DOUBLE,
  [数値2] DOUBLE,
  [数値3] DOUBLE,
  [数値4] DOUBLE,
  [端数] SHORT,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID]));
INSERT INTO [単価算出条件] ([ID], [数値1], [数値2], [数値3], [数値4], [端数]) VALUES (1, 1, 1, 0, 1, 0);
INSERT INTO [単価算出条件] ([ID], [数値1], [数値2], [数値3], [数値4], [端数]) VALUES (2, 1, 1, 0, 1, 0);
INSERT INTO [単価算出条件] ([ID], [数値1], [数値2], [数値3], [数値4], [端数]) VALUES (3, 1, 1, 0, 1, 0);
INSERT INTO [単価算出条件] ([ID], [数値1], [数値2], [数値3], [数値4], [端数]) VALUES (4, 1, 1, 0, 1, 0);
INSERT INTO [単価算出条件] ([ID], [数値1], [数値2], [数値3], [数値4], [端数]) VALUES (5, 0, 0, 0, 0, 0);
INSERT INTO [単価算出条件] ([ID], [数値1], [数値2], [数値3], [数値4], [端数]) VALUES (6, 0, 0, 0, 0, 0);

-- Salary payslip lines: 24 pay lines 1-24 and 24 deduction lines 25-48.
CREATE TABLE [給与明細テーブル] (
  [明細項目] SHORT,
  [印刷明細項目名] TEXT(50),
  [表示明細項目名] TEXT(50),
  [計算区分] SHORT,
  [勤怠] SHORT,
  [課税区分] SHORT,
  [給与種別] SHORT,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([明細項目]));
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (1, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (2, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (3, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (4, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (5, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (6, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (7, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (8, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (9, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (10, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (11, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (12, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (13, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (14, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (15, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (16, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (17, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (18, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (19, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (20, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (21, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (22, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (23, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (24, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (25, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (26, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (27, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (28, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (29, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (30, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (31, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (32, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (33, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (34, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (35, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (36, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (37, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (38, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (39, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (40, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (41, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (42, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (43, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (44, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (45, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (46, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (47, 0, 0, 0, 0);
INSERT INTO [給与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (48, 0, 0, 0, 0);

-- Bonus payslip lines: 20 pay lines 1-20 and 20 deduction lines 21-40.
CREATE TABLE [賞与明細テーブル] (
  [明細項目] SHORT,
  [印刷明細項目名] TEXT(50),
  [表示明細項目名] TEXT(50),
  [計算区分] SHORT,
  [勤怠] SHORT,
  [課税区分] SHORT,
  [給与種別] SHORT,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([明細項目]));
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (1, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (2, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (3, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (4, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (5, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (6, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (7, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (8, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (9, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (10, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (11, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (12, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (13, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (14, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (15, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (16, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (17, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (18, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (19, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (20, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (21, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (22, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (23, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (24, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (25, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (26, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (27, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (28, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (29, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (30, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (31, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (32, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (33, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (34, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (35, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (36, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (37, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (38, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (39, 0, 0, 0, 0);
INSERT INTO [賞与明細テーブル] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) VALUES (40, 0, 0, 0, 0);

-- Pay master, one row per employee. The salary-scale columns carry their older names
-- (俸給級名, 号級名, 俸給コード); the upgrade renames them.
CREATE TABLE [給与マスター] (
  [職員ID] LONG,
  [氏名] TEXT(50),
  [昇給月] SHORT,
  [昇給数] SHORT,
  [有給日数] DOUBLE,
  [有給残日数] DOUBLE,
  [残業集計額] LONG,
  [有給付与更新月] SHORT,
  [単価算出条件] SHORT,
  [俸給表コード] LONG,
  [俸給級名] TEXT(50),
  [号級名] LONG,
  [俸給コード] LONG,
  [単価金額1] LONG,
  [単価金額2] LONG,
  [単価金額3] LONG,
  [単価金額4] LONG,
  [単価金額5] LONG,
  [単価金額6] LONG,
  [単価金額7] LONG,
  [単価金額8] LONG,
  [単価金額9] LONG,
  [単価金額10] LONG,
  [単価金額11] LONG,
  [単価金額12] LONG,
  [単価金額13] LONG,
  [単価金額14] LONG,
  [単価金額15] LONG,
  [単価金額16] LONG,
  [単価金額17] LONG,
  [単価金額18] LONG,
  [単価金額19] LONG,
  [単価金額20] LONG,
  [控除金額1] LONG,
  [控除金額2] LONG,
  [控除金額3] LONG,
  [控除金額4] LONG,
  [控除金額5] LONG,
  [控除金額6] LONG,
  [控除金額7] LONG,
  [控除金額8] LONG,
  [控除金額9] LONG,
  [控除金額10] LONG,
  [控除金額11] LONG,
  [控除金額12] LONG,
  [控除金額13] LONG,
  [控除金額14] LONG,
  [控除金額15] LONG,
  [控除金額16] LONG,
  [控除金額17] LONG,
  [控除金額18] LONG,
  [控除金額19] LONG,
  [控除金額20] LONG,
  [1月有給使用数] DOUBLE,
  [2月有給使用数] DOUBLE,
  [3月有給使用数] DOUBLE,
  [4月有給使用数] DOUBLE,
  [5月有給使用数] DOUBLE,
  [6月有給使用数] DOUBLE,
  [7月有給使用数] DOUBLE,
  [8月有給使用数] DOUBLE,
  [9月有給使用数] DOUBLE,
  [10月有給使用数] DOUBLE,
  [11月有給使用数] DOUBLE,
  [12月有給使用数] DOUBLE,
  [前年末課税対象額] LONG,
  [経験年数] TEXT(20),
  [新本給] LONG,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID]));

-- Work tables of the stored formulas: they stay empty (formulas are evaluated directly).
CREATE TABLE [給与マスター計算] (
  [K1] LONG,
  [K2] LONG,
  [K3] LONG,
  [K4] LONG,
  [K5] LONG,
  [K6] LONG,
  [K7] LONG,
  [K8] LONG,
  [K9] LONG,
  [K10] LONG,
  [K11] LONG,
  [K12] LONG,
  [K13] LONG,
  [K14] LONG,
  [K15] LONG,
  [K16] LONG,
  [K17] LONG,
  [K18] LONG,
  [K19] LONG,
  [K20] LONG);

CREATE TABLE [給与乙欄計算] (
  [K] DOUBLE);

-- Monthly pay rows, one per employee and month of the processing year.
-- 計算区分: 0 自動計算, 1 手打１, 2 手打２, -1 確定済.
CREATE TABLE [給与（月次）] (
  [職員ID] LONG,
  [氏名] TEXT(50),
  [計算月] SHORT,
  [所属名] TEXT(50),
  [配属名] TEXT(50),
  [計算区分] SHORT,
  [扶養者数] SHORT,
  [勤怠1] DOUBLE DEFAULT 0,
  [勤怠2] DOUBLE DEFAULT 0,
  [勤怠3] DOUBLE DEFAULT 0,
  [勤怠4] DOUBLE DEFAULT 0,
  [勤怠5] DOUBLE DEFAULT 0,
  [勤怠6] DOUBLE DEFAULT 0,
  [勤怠7] DOUBLE DEFAULT 0,
  [勤怠8] DOUBLE DEFAULT 0,
  [勤怠9] DOUBLE DEFAULT 0,
  [勤怠10] DOUBLE DEFAULT 0,
  [勤怠11] DOUBLE DEFAULT 0,
  [勤怠12] DOUBLE DEFAULT 0,
  [勤怠13] DOUBLE DEFAULT 0,
  [勤怠14] DOUBLE DEFAULT 0,
  [勤怠15] DOUBLE DEFAULT 0,
  [勤怠16] DOUBLE DEFAULT 0,
  [勤怠17] DOUBLE DEFAULT 0,
  [勤怠18] DOUBLE DEFAULT 0,
  [勤怠19] DOUBLE DEFAULT 0,
  [勤怠20] DOUBLE DEFAULT 0,
  [支給1] LONG DEFAULT 0,
  [支給2] LONG DEFAULT 0,
  [支給3] LONG DEFAULT 0,
  [支給4] LONG DEFAULT 0,
  [支給5] LONG DEFAULT 0,
  [支給6] LONG DEFAULT 0,
  [支給7] LONG DEFAULT 0,
  [支給8] LONG DEFAULT 0,
  [支給9] LONG DEFAULT 0,
  [支給10] LONG DEFAULT 0,
  [支給11] LONG DEFAULT 0,
  [支給12] LONG DEFAULT 0,
  [支給13] LONG DEFAULT 0,
  [支給14] LONG DEFAULT 0,
  [支給15] LONG DEFAULT 0,
  [支給16] LONG DEFAULT 0,
  [支給17] LONG DEFAULT 0,
  [支給18] LONG DEFAULT 0,
  [支給19] LONG DEFAULT 0,
  [支給20] LONG DEFAULT 0,
  [控除1] LONG DEFAULT 0,
  [控除2] LONG DEFAULT 0,
  [控除3] LONG DEFAULT 0,
  [控除4] LONG DEFAULT 0,
  [控除5] LONG DEFAULT 0,
  [控除6] LONG DEFAULT 0,
  [控除7] LONG DEFAULT 0,
  [控除8] LONG DEFAULT 0,
  [控除9] LONG DEFAULT 0,
  [控除10] LONG DEFAULT 0,
  [控除11] LONG DEFAULT 0,
  [控除12] LONG DEFAULT 0,
  [控除13] LONG DEFAULT 0,
  [控除14] LONG DEFAULT 0,
  [控除15] LONG DEFAULT 0,
  [控除16] LONG DEFAULT 0,
  [控除17] LONG DEFAULT 0,
  [控除18] LONG DEFAULT 0,
  [控除19] LONG DEFAULT 0,
  [控除20] LONG DEFAULT 0,
  [所得税] LONG DEFAULT 0,
  [社会保険計] LONG DEFAULT 0,
  [課税対象額] LONG DEFAULT 0,
  [支給合計] LONG DEFAULT 0,
  [控除合計] LONG DEFAULT 0,
  [差引支給額] LONG DEFAULT 0,
  [振込支給額] LONG DEFAULT 0,
  [現金支給額] LONG DEFAULT 0,
  [有給残日数] DOUBLE DEFAULT 0,
  [労働保険料] LONG DEFAULT 0,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID], [計算月]));

-- Bonus rows, one per employee and bonus month.
CREATE TABLE [賞与] (
  [職員ID] LONG,
  [氏名] TEXT(50),
  [計算月] SHORT,
  [算定率] DOUBLE,
  [所属名] TEXT(50),
  [配属名] TEXT(50),
  [計算区分] SHORT,
  [扶養者数] SHORT,
  [支給1] LONG DEFAULT 0,
  [支給2] LONG DEFAULT 0,
  [支給3] LONG DEFAULT 0,
  [支給4] LONG DEFAULT 0,
  [支給5] LONG DEFAULT 0,
  [支給6] LONG DEFAULT 0,
  [支給7] LONG DEFAULT 0,
  [支給8] LONG DEFAULT 0,
  [支給9] LONG DEFAULT 0,
  [支給10] LONG DEFAULT 0,
  [支給11] LONG DEFAULT 0,
  [支給12] LONG DEFAULT 0,
  [支給13] LONG DEFAULT 0,
  [支給14] LONG DEFAULT 0,
  [支給15] LONG DEFAULT 0,
  [支給16] LONG DEFAULT 0,
  [支給17] LONG DEFAULT 0,
  [支給18] LONG DEFAULT 0,
  [支給19] LONG DEFAULT 0,
  [支給20] LONG DEFAULT 0,
  [控除1] LONG DEFAULT 0,
  [控除2] LONG DEFAULT 0,
  [控除3] LONG DEFAULT 0,
  [控除4] LONG DEFAULT 0,
  [控除5] LONG DEFAULT 0,
  [控除6] LONG DEFAULT 0,
  [控除7] LONG DEFAULT 0,
  [控除8] LONG DEFAULT 0,
  [控除9] LONG DEFAULT 0,
  [控除10] LONG DEFAULT 0,
  [控除11] LONG DEFAULT 0,
  [控除12] LONG DEFAULT 0,
  [控除13] LONG DEFAULT 0,
  [控除14] LONG DEFAULT 0,
  [控除15] LONG DEFAULT 0,
  [控除16] LONG DEFAULT 0,
  [控除17] LONG DEFAULT 0,
  [控除18] LONG DEFAULT 0,
  [控除19] LONG DEFAULT 0,
  [控除20] LONG DEFAULT 0,
  [所得税] LONG DEFAULT 0,
  [社会保険計] LONG DEFAULT 0,
  [課税対象額] LONG DEFAULT 0,
  [支給合計] LONG DEFAULT 0,
  [控除合計] LONG DEFAULT 0,
  [差引支給額] LONG DEFAULT 0,
  [振込支給額] LONG DEFAULT 0,
  [現金支給額] LONG DEFAULT 0,
  [労働保険料] LONG DEFAULT 0,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID], [計算月]));

-- Year-end rows, one per employee. 年調: 未調整 or 調整.
CREATE TABLE [年調] (
  [職員ID] LONG,
  [氏名] TEXT(50),
  [所属名] TEXT(50),
  [生年年号] TEXT(2),
  [生年] TEXT(4),
  [年調] TEXT(10),
  [打出区分] SHORT,
  [打出コメント] TEXT(50),
  [前職総支給額] LONG DEFAULT 0,
  [前職社保控除] LONG DEFAULT 0,
  [前職所得税] LONG DEFAULT 0,
  [社保申告分] LONG DEFAULT 0,
  [小規模共済] LONG DEFAULT 0,
  [生命保険控除] LONG DEFAULT 0,
  [個人年金控除] LONG DEFAULT 0,
  [損害保険控除] LONG DEFAULT 0,
  [長期損害保険料] LONG DEFAULT 0,
  [特別配偶控除] LONG DEFAULT 0,
  [特別配偶合計所得] LONG DEFAULT 0,
  [住宅控除] LONG DEFAULT 0,
  [非課税差額] LONG DEFAULT 0,
  [特別減税特記] LONG DEFAULT 0,
  [特別控除特記] LONG DEFAULT 0,
  [摘要欄１] TEXT(50),
  [摘要欄２] TEXT(50),
  [給与総支給額] LONG DEFAULT 0,
  [賞与総支給額] LONG DEFAULT 0,
  [総支払額] LONG DEFAULT 0,
  [給与総所得税額] LONG DEFAULT 0,
  [賞与総所得税額] LONG DEFAULT 0,
  [源泉所得税計] LONG DEFAULT 0,
  [給与控除後] LONG DEFAULT 0,
  [社保控除計] LONG DEFAULT 0,
  [基礎・扶養等控除合計] LONG DEFAULT 0,
  [各種控除計] LONG DEFAULT 0,
  [課税対象額] LONG DEFAULT 0,
  [年税額] LONG DEFAULT 0,
  [差引年税額] LONG DEFAULT 0,
  [特別減税額] LONG DEFAULT 0,
  [特減差引年税額] LONG DEFAULT 0,
  [差引超過不足額] LONG DEFAULT 0,
  [充当金額] LONG DEFAULT 0,
  [特別控除額] LONG DEFAULT 0,
  [年調定率控除額] LONG DEFAULT 0,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([職員ID]));

-- Deduction settings of the monthly withholding: one row, ID 1, entered in the tax-table editor.
CREATE TABLE [給与扶養・他控除] (
  [ID] LONG,
  [甲欄扶養控除] LONG,
  [乙欄扶養控除] LONG,
  [乙主賃掛率] DOUBLE,
  [乙従賃掛率] DOUBLE,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID]));
INSERT INTO [給与扶養・他控除] ([ID], [甲欄扶養控除], [乙欄扶養控除], [乙主賃掛率], [乙従賃掛率]) VALUES (1, 31667, 31667, 2.5, 1.5);

-- Deductions of the year-end adjustment in units of 10,000 yen: one row, ID 1.
CREATE TABLE [年調基礎・扶養等控除額] (
  [ID] LONG,
  [控除0] LONG,
  [控除1] LONG,
  [控除2] LONG,
  [控除3] LONG,
  [控除4] LONG,
  [控除5] LONG,
  [控除6] LONG,
  [控除7] LONG,
  [控除8] LONG,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID]));
INSERT INTO [年調基礎・扶養等控除額] ([ID], [控除0], [控除1], [控除2], [控除3], [控除4], [控除5], [控除6], [控除7], [控除8]) VALUES (1, 38, 75, 40, 27, 35, 0, 20, 25, 10);

-- Tax tables without a year prefix (years before 2013; 年調計算基準額 serves every year).

CREATE TABLE [給与甲欄税率表] (
  [ID] LONG,
  [課税所得金額] LONG,
  [税率] DOUBLE,
  [控除額] LONG);

CREATE INDEX [IDX_給与甲欄税率表] ON [給与甲欄税率表] ([ID]);
-- 2007-2012 rates without surtax (also the 2013-2014 secondary column's step); see data/tax/README.md.
INSERT INTO [給与甲欄税率表] ([ID], [課税所得金額], [税率], [控除額]) VALUES (1, 162500, 5, 0);
INSERT INTO [給与甲欄税率表] ([ID], [課税所得金額], [税率], [控除額]) VALUES (2, 275000, 10, 8125);
INSERT INTO [給与甲欄税率表] ([ID], [課税所得金額], [税率], [控除額]) VALUES (3, 579166, 20, 35625);
INSERT INTO [給与甲欄税率表] ([ID], [課税所得金額], [税率], [控除額]) VALUES (4, 750000, 23, 53000);
INSERT INTO [給与甲欄税率表] ([ID], [課税所得金額], [税率], [控除額]) VALUES (5, 1500000, 33, 128000);
INSERT INTO [給与甲欄税率表] ([ID], [課税所得金額], [税率], [控除額]) VALUES (6, 0, 40, 233000);

CREATE TABLE [給与所得控除後の額] (
  [ID] LONG,
  [控除後給与等金額] LONG,
  [掛率] LONG,
  [控除額] LONG);

CREATE INDEX [IDX_給与所得控除後の額] ON [給与所得控除後の額] ([ID]);
-- 2007-2012: the statutory deduction ÷ 12, no cap (derived).
INSERT INTO [給与所得控除後の額] ([ID], [控除後給与等金額], [掛率], [控除額]) VALUES (1, 135416, 0, 54167);
INSERT INTO [給与所得控除後の額] ([ID], [控除後給与等金額], [掛率], [控除額]) VALUES (2, 149999, 40, 0);
INSERT INTO [給与所得控除後の額] ([ID], [控除後給与等金額], [掛率], [控除額]) VALUES (3, 299999, 30, 15000);
INSERT INTO [給与所得控除後の額] ([ID], [控除後給与等金額], [掛率], [控除額]) VALUES (4, 549999, 20, 45000);
INSERT INTO [給与所得控除後の額] ([ID], [控除後給与等金額], [掛率], [控除額]) VALUES (5, 833333, 10, 100000);
INSERT INTO [給与所得控除後の額] ([ID], [控除後給与等金額], [掛率], [控除額]) VALUES (6, 0, 5, 141667);

CREATE TABLE [給与乙欄税率表] (
  [ID] LONG,
  [区分] LONG,
  [階差] LONG,
  [計算式] TEXT(50));

CREATE INDEX [IDX_給与乙欄税率表] ON [給与乙欄税率表] ([ID]);
-- 2007-2012 secondary column: 3% below 88,000, the steps, the formula from 860,000 (derived).
INSERT INTO [給与乙欄税率表] ([ID], [区分], [階差], [計算式]) VALUES (1, 0, 0, 'K*0.03');
INSERT INTO [給与乙欄税率表] ([ID], [区分], [階差], [計算式]) VALUES (2, 88000, 1000, NULL);
INSERT INTO [給与乙欄税率表] ([ID], [区分], [階差], [計算式]) VALUES (3, 99000, 2000, NULL);
INSERT INTO [給与乙欄税率表] ([ID], [区分], [階差], [計算式]) VALUES (4, 221000, 3000, NULL);
INSERT INTO [給与乙欄税率表] ([ID], [区分], [階差], [計算式]) VALUES (5, 860000, 0, '295500+(K-860000)*0.4');

CREATE TABLE [賞与甲欄税率表] (
  [ID] LONG,
  [税率] DOUBLE,
  [扶養０課税所得金額] LONG,
  [扶養１課税所得金額] LONG,
  [扶養２課税所得金額] LONG,
  [扶養３課税所得金額] LONG,
  [扶養４課税所得金額] LONG,
  [扶養５課税所得金額] LONG,
  [扶養６課税所得金額] LONG,
  [扶養７課税所得金額] LONG);

CREATE INDEX [IDX_賞与甲欄税率表] ON [賞与甲欄税率表] ([ID]);

-- 平成19年分〜平成24年分 賞与に対する源泉徴収税額の算出率の表 (甲欄, no surtax): each bound is the next rate's
-- lower bound in thousands of yen (the previous month below it stays in the row); the last is above any pay.
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (1, 0, 68, 94, 133, 171, 210, 243, 275, 308);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (2, 2, 79, 243, 269, 295, 300, 300, 333, 372);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (3, 4, 252, 282, 312, 345, 378, 406, 431, 456);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (4, 6, 300, 338, 369, 398, 424, 450, 476, 502);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (5, 8, 334, 365, 393, 417, 444, 472, 499, 527);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (6, 10, 363, 394, 420, 445, 470, 496, 525, 553);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (7, 12, 395, 422, 450, 477, 504, 531, 559, 588);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (8, 14, 426, 455, 484, 513, 543, 574, 604, 632);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (9, 16, 550, 550, 550, 557, 592, 622, 652, 683);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (10, 18, 668, 689, 710, 730, 751, 771, 792, 812);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (11, 20, 714, 738, 762, 786, 810, 834, 859, 884);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (12, 22, 750, 775, 801, 826, 852, 879, 905, 932);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (13, 24, 791, 817, 844, 872, 901, 929, 957, 985);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (14, 26, 847, 876, 905, 934, 963, 992, 1021, 1050);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (15, 28, 917, 949, 980, 1012, 1043, 1074, 1106, 1137);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (16, 30, 1280, 1304, 1328, 1352, 1377, 1401, 1425, 1449);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (17, 32, 1482, 1510, 1538, 1566, 1594, 1622, 1651, 1679);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (18, 35, 1761, 1794, 1828, 1861, 1894, 1928, 1961, 1994);
INSERT INTO [賞与甲欄税率表] ([ID], [税率], [扶養０課税所得金額], [扶養１課税所得金額], [扶養２課税所得金額], [扶養３課税所得金額], [扶養４課税所得金額], [扶養５課税所得金額], [扶養６課税所得金額], [扶養７課税所得金額]) VALUES (19, 38, 9999999, 9999999, 9999999, 9999999, 9999999, 9999999, 9999999, 9999999);

CREATE TABLE [賞与乙欄税率表] (
  [ID] LONG,
  [税率] DOUBLE,
  [課税所得金額] LONG);

CREATE INDEX [IDX_賞与乙欄税率表] ON [賞与乙欄税率表] ([ID]);

-- The same year's 乙欄: the previous month up to and including the bound takes the row.
INSERT INTO [賞与乙欄税率表] ([ID], [税率], [課税所得金額]) VALUES (1, 10, 240);
INSERT INTO [賞与乙欄税率表] ([ID], [税率], [課税所得金額]) VALUES (2, 20, 304);
INSERT INTO [賞与乙欄税率表] ([ID], [税率], [課税所得金額]) VALUES (3, 30, 562);
INSERT INTO [賞与乙欄税率表] ([ID], [税率], [課税所得金額]) VALUES (4, 38, 9999999);

CREATE TABLE [年調所得控除後] (
  [ID] LONG,
  [基準額] CURRENCY,
  [率] LONG,
  [控除額] CURRENCY);

CREATE INDEX [IDX_年調所得控除後] ON [年調所得控除後] ([ID]);
-- 2007-2012 別表第五: the employment-income deduction of those years (no cap); see data/tax/README.md.
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (1, 651, 100, 0);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (2, 1619, 0, 650000);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (3, 1620, 40, 2400);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (4, 1622, 40, 2000);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (5, 1624, 40, 1200);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (6, 1628, 40, 400);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (7, 1800, 40, 0);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (8, 3600, 30, 180000);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (9, 6600, 20, 540000);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (10, 10000, 10, 1200000);
INSERT INTO [年調所得控除後] ([ID], [基準額], [率], [控除額]) VALUES (11, 20001, 5, 1700000);

CREATE TABLE [年調年税額] (
  [ID] LONG,
  [課税対象額] CURRENCY,
  [税率] LONG,
  [控除額] CURRENCY);

CREATE INDEX [IDX_年調年税額] ON [年調年税額] ([ID]);
-- 2007-2012 速算表 (yen; the year-end lookup rounds the tax down to 100 yen).
INSERT INTO [年調年税額] ([ID], [課税対象額], [税率], [控除額]) VALUES (1, 1950, 5, 0);
INSERT INTO [年調年税額] ([ID], [課税対象額], [税率], [控除額]) VALUES (2, 3300, 10, 97500);
INSERT INTO [年調年税額] ([ID], [課税対象額], [税率], [控除額]) VALUES (3, 6950, 20, 427500);
INSERT INTO [年調年税額] ([ID], [課税対象額], [税率], [控除額]) VALUES (4, 9000, 23, 636000);
INSERT INTO [年調年税額] ([ID], [課税対象額], [税率], [控除額]) VALUES (5, 18000, 33, 1536000);
INSERT INTO [年調年税額] ([ID], [課税対象額], [税率], [控除額]) VALUES (6, 40000, 40, 2796000);

CREATE TABLE [年調計算基準額] (
  [ID] LONG,
  [収入金額] LONG,
  [階差] LONG);

CREATE INDEX [IDX_年調計算基準額] ON [年調計算基準額] ([ID]);
INSERT INTO [年調計算基準額] ([ID], [収入金額], [階差]) VALUES (1, 1619, 1);
INSERT INTO [年調計算基準額] ([ID], [収入金額], [階差]) VALUES (2, 1620, 1000);
INSERT INTO [年調計算基準額] ([ID], [収入金額], [階差]) VALUES (3, 1624, 2000);
INSERT INTO [年調計算基準額] ([ID], [収入金額], [階差]) VALUES (4, 6600, 4000);

-- Print work tables: emptied and refilled by their prints.

CREATE TABLE [印刷用源泉徴収簿] (
  [職員ID] LONG,
  [生年月日] TEXT(50),
  [支給日] TEXT(50),
  [給与・賞与] SHORT,
  [総支給額] LONG,
  [社保控除額] LONG,
  [算出税額] LONG,
  [扶養者数] SHORT);

CREATE TABLE [印刷用賃金台帳] (
  [職員ID] LONG,
  [氏名] TEXT(50),
  [所属名] TEXT(50),
  [配属名] TEXT(50),
  [計算月] SHORT,
  [支給日] TEXT(20),
  [印刷] YESNO,
  [支給1] LONG,
  [支給2] LONG,
  [支給3] LONG,
  [支給4] LONG,
  [支給5] LONG,
  [支給6] LONG,
  [支給7] LONG,
  [支給8] LONG,
  [支給9] LONG,
  [支給10] LONG,
  [支給11] LONG,
  [支給12] LONG,
  [支給13] LONG,
  [支給14] LONG,
  [支給15] LONG,
  [支給16] LONG,
  [支給17] LONG,
  [支給18] LONG,
  [支給19] LONG,
  [支給20] LONG,
  [控除1] LONG,
  [控除2] LONG,
  [控除3] LONG,
  [控除4] LONG,
  [控除5] LONG,
  [控除6] LONG,
  [控除7] LONG,
  [控除8] LONG,
  [控除9] LONG,
  [控除10] LONG,
  [控除11] LONG,
  [控除12] LONG,
  [控除13] LONG,
  [控除14] LONG,
  [控除15] LONG,
  [控除16] LONG,
  [控除17] LONG,
  [控除18] LONG,
  [控除19] LONG,
  [控除20] LONG,
  [差引支給額] LONG,
  [振込支給額] LONG,
  [現金支給額] LONG);

-- The withholding summary's amounts are sums of the business: currency.
CREATE TABLE [印刷用源泉総括表] (
  [計算月] SHORT,
  [所属名] TEXT(50),
  [支給日] TEXT(20),
  [給与・賞与] SHORT,
  [月毎人員] LONG,
  [総支給額] CURRENCY,
  [社保控除額] CURRENCY,
  [算出税額] CURRENCY,
  [差引税額] CURRENCY,
  [総員] LONG,
  [税無人員] LONG,
  [不足人員] LONG,
  [超過人員] LONG,
  [差引年税額] CURRENCY,
  [不足額] CURRENCY,
  [超過額] CURRENCY);

CREATE TABLE [印刷用源泉総括損失] (
  [所属名] TEXT(50),
  [給与支給] CURRENCY,
  [給与税額] CURRENCY,
  [給与人員] LONG,
  [賞与支給] CURRENCY,
  [賞与税額] CURRENCY,
  [賞与人員] LONG);

CREATE TABLE [部門別集計] (
  [所属名] TEXT,
  [分類番号] SHORT,
  [項目番号] SHORT,
  [項目名] TEXT,
  [俸給年俸集計値] TEXT,
  [俸給月給集計値] TEXT,
  [俸給日給集計値] TEXT,
  [俸給時給集計値] TEXT,
  [俸給合計] TEXT,
  [賃金年俸集計値] TEXT,
  [賃金月給集計値] TEXT,
  [賃金日給集計値] TEXT,
  [賃金時給集計値] TEXT,
  [賃金合計] TEXT,
  [総合計] TEXT);

-- Amounts of a department or the whole business pass 32 bits: they are currency; counts stay Long.
CREATE TABLE [部門別集計保険] (
  [所属名] TEXT,
  [労災常用人数] LONG,
  [労災常用金額] CURRENCY,
  [労災臨時人数] LONG,
  [労災臨時金額] CURRENCY,
  [雇用保険人数] LONG,
  [雇用保険金額] CURRENCY,
  [内雇用高齢人数] LONG,
  [内雇用高齢金額] CURRENCY,
  [社保人数] LONG,
  [社保支給額] CURRENCY,
  [社保特別保険料] CURRENCY,
  [年金人数] LONG,
  [年金支給額] CURRENCY,
  [年金特別保険料] CURRENCY,
  [介護保険人数] LONG,
  [介護保険支給額] CURRENCY,
  [介護保険特別保険料] LONG);

CREATE INDEX [NewIndex] ON [部門別集計保険] ([所属名]);
