-- kihon.mdb: the master database as delivered (the bank code and reading columns come with the
-- start-up upgrade).

-- Departments.
CREATE TABLE [所属マスター] (
  [所属ID] LONG,
  [所属名] TEXT(50),
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([所属ID]));

-- Assignments.
CREATE TABLE [配属マスター] (
  [配属ID] LONG,
  [配属名] TEXT(50),
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([配属ID]));

-- Bank branches; 銀行名 is the bank, one half-width space, the branch.
CREATE TABLE [銀行マスター] (
  [銀行ID] LONG,
  [銀行名] TEXT(50),
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([銀行ID]));
