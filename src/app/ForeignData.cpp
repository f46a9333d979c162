#include "app/ForeignData.h"

#include "common/MsgBox.h"
#include "common/TableNames.h"
#include "platform/ui/MessageBox.h"
#include "platform/db/FileCopy.h"

#include <QFileInfo>

namespace pelkan::app {

QString foreignSchemaText(const jet::Database& db, const QString& what) {
    const QStringList found = jet::triggersAndViews(db);
    if (found.isEmpty()) return {};
    return QStringLiteral("%1 %2 に、ハルモが作らないものがあります（%3）。ほかで作られたデータのため、使いません。"
                          "管理者に知らせて、このファイルを確かめてください。")
        .arg(what, QFileInfo(db.name()).absoluteFilePath(), found.join(QStringLiteral("、")));
}

namespace {

// What f reads of the file at path, the file not kept open afterwards.
template <typename F>
QString readClosed(const QString& path, F f) {
    jet::Database db = jet::Database::open(path, true);
    try {
        const QString r = f(db);
        jet::closeForGood(db);
        return r;
    } catch (...) {
        jet::closeForGood(db);
        throw;
    }
}

}  // namespace

QString foreignSchemaText(const QString& path, const QString& what) {
    return readClosed(path, [&](const jet::Database& db) { return foreignSchemaText(db, what); });
}

QString businessNameOf(const jet::Database& payroll) {
    jet::Database db = payroll;  // a handle on the same connection
    const QVariant v = db.scalar(QStringLiteral("SELECT [事業所名] FROM [%1]").arg(tables::Jigyosyo));
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString businessNameOf(const QString& payrollPath) {
    return readClosed(payrollPath, [](const jet::Database& db) { return businessNameOf(db); });
}

QString otherBusinessQuestion(const QString& source, const QString& found, const QString& ours, const QString& verb) {
    return QStringLiteral("%1:｢%2｣と｢%3｣が違います\r\n強制に%4がよろしいですか？").arg(source, found, ours, verb);
}

bool confirmCopiesBusiness(const QString& payrollCopy, const QString& recordName, const QString& ours) {
    if (payrollCopy.isEmpty()) return true;
    QString found;
    try {
        found = businessNameOf(payrollCopy);
    } catch (const std::exception&) {
        // no row to read: asked about as a business that is not this one
    }
    if (found == ours || (found == recordName && recordName != ours)) return true;
    return AskYesNo(otherBusinessQuestion(QStringLiteral("控えのデータ"), found, ours, QStringLiteral("復元します"))) == ui::vbYes;
}

}  // namespace pelkan::app
