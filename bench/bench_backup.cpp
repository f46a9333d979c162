// A backup of a year of 1,000 employees (each database closed, compacted, reopened, the copies
// checked and written beside the previous backup, then put in its place), on databases with free
// pages, so that every copy is compacted.
// Floor: the three database files copied with cp into a fresh folder, each copy and the folder
// flushed to disk.
#include "backup/BackupRun.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "year_data.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include "ratio.h"
#include <fcntl.h>
#include <unistd.h>
#include <QProcess>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct View : pelkan::backup::RunView {
    QString folder;
    QString help;
    QString folderText() const override { return folder; }
    void setFolderText(const QString& t) override { folder = t; }
    bool isChecked(int) const override { return true; }
    void setHelp(const QString& t) override { help = t; }
    void setButtons(bool, bool) override {}
};

struct Env {
    QTemporaryDir dir;
    QString data;
    Env() {
        using namespace pelkan;
        data = dir.filePath("data") + u'/';
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", dir.filePath("xdg").toUtf8());
        pelkan::test::openSharedDatabases(data, 202312);
        dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店'");
        bench_data::fillYearToDate(1000, 12);
        // What a year of work leaves: pages freed by rows and tables gone since.
        for (jet::Database* db : {&dbs().DbKyuyo, &dbs().DbSyokuin, &dbs().DbKihon}) {
            db->execute("CREATE TABLE [作業用] ([番号] LONG, [内容] TEXT)");
            jet::Transaction tx(*db);
            for (int i = 0; i < 2000; ++i)
                db->execute("INSERT INTO [作業用] ([番号], [内容]) VALUES (?, ?)", {i, QString(200, QChar(u'あ'))});
            tx.commit();
            db->execute("DROP TABLE [作業用]");
        }
        LoadJigyosyoData();
        // Every question is answered with its first button (OK, Yes).
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) { return ui::buttonAnswers(r.buttons).first(); });
    }
};

Env* env = nullptr;

qint64 freePages(const QString& path) {
    bench_ratio::Db db(path, true);
    bench_ratio::Stmt st(db, "PRAGMA freelist_count");
    return st.step() ? st.int64(0) : 0;
}

void backup(View& view) {
    pelkan::backup::clsDrive drive;
    pelkan::backup::BackupRecord record;
    view.folder = env->dir.filePath("backup");
    QDir().mkpath(view.folder);
    pelkan::backup::BackupRun(view, drive, record).run(0);
    bench_ratio::require(view.help == QStringLiteral("データの控えは正常に終了しました．"),
                         "the backup did not finish: " + view.help.toStdString());
}

void flush(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) throw bench_ratio::FloorError("floor: cannot flush " + path.toStdString());
    ::close(fd);
}

// The floor: a plain copy of each file, made durable as a backup must be.
void copyFiles() {
    const QString to = env->dir.filePath("copy");
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    pelkan::Databases& d = pelkan::dbs();
    const QStringList files = {d.DbKyuyo.name(), d.DbSyokuin.name(), d.DbKihon.name()};
    for (const QString& f : files) {
        if (QProcess::execute("cp", {f, to + u'/' + QFileInfo(f).fileName()}) != 0)
            throw bench_ratio::FloorError("floor: cp failed");
        flush(to + u'/' + QFileInfo(f).fileName());
    }
    flush(to);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("backup", ex.what());
        return 1;
    }
    env = made.get();
    View view;
    const auto compacted = [] {
        for (const QString& f : {pelkan::dbs().DbKyuyo.name(), pelkan::dbs().DbSyokuin.name(), pelkan::dbs().DbKihon.name()})
            bench_ratio::require(freePages(f) > 0, "no free pages left in " + f.toStdString() + ": nothing was compacted");
    };
    const int status = bench_ratio::measure("backup", "<=", 2, "cp of the three database files, each copy and the folder fsynced",
                                            {[&] { backup(view); }, copyFiles, compacted, {}});
    pelkan::ui::setMsgBoxHook({});
    pelkan::dbs().workspace.close();
    env = nullptr;
    return status;
}
