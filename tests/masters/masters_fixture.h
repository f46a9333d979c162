#pragma once
// The delivered databases for the registration screens, with the settings row of December 2020.
#include "app/startup_fixture.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"

#include <QStringList>

namespace masters_test {

using startup_test::jigyosyoRow;

// The three databases of the program in a temporary folder, opened as its shared handles.
struct Fixture {
    QTemporaryDir dir;
    QStringList asked;  // texts of the message boxes shown, in order
    int answer = pelkan::ui::vbYes;

    Fixture() {
        auto& d = pelkan::dbs();
        d.DbKyuyo.close();
        d.DbSyokuin.close();
        d.DbKihon.close();
        pelkan::test::openSharedDatabases(dir.path(), 202012);
        setJigyosyo(jigyosyoRow());
        auto& s = pelkan::sharedSettings();
        s.AppFolder = QString(REPORTS_DIR) + "/";
        pelkan::ui::setMsgBoxHook([this](const pelkan::ui::MsgBoxRequest& r) {
            asked << r.text;
            const QList<int> answers = pelkan::ui::buttonAnswers(r.buttons);
            return answers.contains(answer) ? answer : answers.first();
        });
    }
    ~Fixture() {
        pelkan::ui::setMsgBoxHook({});
        pelkan::test::closeSharedDatabases();
    }
    // Writes the named columns of the delivered settings row.
    void setJigyosyo(const QVariantMap& row) {
        QStringList sets;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            sets << "[" + it.key() + "] = ?";
            values << it.value();
        }
        kyuyo().execute("UPDATE [事業所データ] SET " + sets.join(", "), values);
    }
    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& kihon() { return pelkan::dbs().DbKihon; }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }
};

}  // namespace masters_test
