CREATE TABLE [銀行マスター] ([銀行ID] LONG, [銀行名] TEXT(50))
