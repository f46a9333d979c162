#pragma once
// Delivered databases in a temporary folder, brought up to date as start-up does, opened as
// the program's shared databases, with the menu's services answering instead of boxes.
#include "app/CloseRun.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace close_test {

inline void insert(jet::Database& db, const QString& table, const QVariantMap& row) {
    QStringList names, marks;
    QVariantList values;
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << "[" + it.key() + "]";
        marks << "?";
        values << it.value();
    }
    db.execute("INSERT INTO [" + table + "] (" + names.join(",") + ") VALUES (" + marks.join(",") + ")", values);
}

struct CloseFixture : ::testing::Test {
    QTemporaryDir dir;
    QString folder;  // the one data folder, ending with the separator
    QStringList shown, installed;
    int retireeLists = 0;
    std::function<void(const QString&)> realInstaller;  // the program's own, on the shared databases
    std::unique_ptr<pelkan::app::frmMenu> menu;

    void SetUp() override {
        using namespace pelkan;
        folder = dir.path() + "/";
        test::openSharedDatabases(folder, 202310);

        app::installMenuServices();
        auto& m = app::MenuServices::instance();
        m.showMsg = [this](const QString& t) { shown << t; };
        m.askYesNo = [](const QString&) { return 6; };
        m.askQuestion = m.askYesNo;
        m.warn = m.showMsg;
        realInstaller = m.runInstaller;
        m.runInstaller = [this](const QString& n) { installed << n; };
        m.showRetirees = [this](int) { ++retireeLists; };
        m.closeWorkspaceAndQuit = [] {};
        app::frmMenu::LastYearFolder.clear();
    }
    void TearDown() override {
        menu.reset();
        pelkan::test::closeSharedDatabases();
    }

    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }

    // Sets the processing month and opens the menu on it, as start-up would.
    void at(int year, int month, bool yearReady = false) {
        kyuyo().execute("UPDATE [事業所データ] SET [事業所名] = '山田商店', [電話番号] = '03-1234-5678', "
                        "[現在年度] = ?, [現在月] = ?, [年次更新] = ?",
                        {year, month, yearReady ? -1 : 0});
        pelkan::LoadJigyosyoData();
        pelkan::MarkCurrentProcessingMonth();
        menu = std::make_unique<pelkan::app::frmMenu>();
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return kyuyo().scalar(sql, params); }
    qint64 count(const QString& table) { return value("SELECT Count(*) FROM [" + table + "]").toLongLong(); }
};

}  // namespace close_test
