-- A small payroll database for the maker's tests.
CREATE TABLE [事業所データ] (
  [事業所名] TEXT(40),   -- a trailing comment
  [現在年度] LONG,
  [現在月] LONG);
INSERT INTO [事業所データ] ([事業所名]) VALUES ('テスト; 株式会社 -- 本社');
