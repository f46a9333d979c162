CREATE TABLE [基本情報] ([職員ID] LONG, [名字] TEXT(20));
CREATE INDEX [IDX_職員ID] ON [基本情報] ([職員ID]);
