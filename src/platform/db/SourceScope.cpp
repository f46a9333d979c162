// The sources a statement names beside its own database: external databases (IN 'path') and
// text files read through the text driver (IN '<folder>' 'Text;HDR=YES').
#include "platform/db/CsvReader.h"
#include "platform/db/DatabaseImpl.h"

#include <QFile>
#include <QFileInfo>

namespace jet {

using lite::quoteId;
using lite::raise;

static void loadText(DatabaseImpl& d, const sql::TextSource& src) {
    const QString folder = statementPath(src.folder);
    if (!QFileInfo(folder).isDir()) raise(ErrInvalidPath, src.folder);
    const QString path = statementPath(src.folder, src.file);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) raise(ErrObjectNotFound, src.file);
    std::optional<csv::Table> table = csv::read(file.readAll());
    if (!table)
        throw JetError(ErrTextFileConversion,
                       QStringLiteral("ファイル '%1' の文字コード (Shift-JIS または UTF-8) を読み取れません。")
                           .arg(src.file));
    QStringList cols;
    for (const QString& name : table->header)
        cols << quoteId(name) + QStringLiteral(" TEXT COLLATE ") + QLatin1String(sql::kTextCollation);
    cols << quoteId(QLatin1String(SourceScope::kLineColumn)) + QStringLiteral(" INTEGER");
    const QString target = QStringLiteral("temp.") + quoteId(src.alias);
    lite::exec(d.db, QStringLiteral("DROP TABLE IF EXISTS ") + target);
    lite::exec(d.db, QStringLiteral("CREATE TEMP TABLE ") + quoteId(src.alias) + QStringLiteral(" (") +
                         cols.join(QStringLiteral(", ")) + u')');
    QStringList marks(table->header.size() + 1, QStringLiteral("?"));
    lite::Stmt ins(d.db, QStringLiteral("INSERT INTO ") + target + QStringLiteral(" VALUES (") +
                             marks.join(u',') + u')');
    const int width = int(table->header.size());
    for (const csv::Record& rec : table->rows) {
        for (int i = 0; i < width; ++i) {
            // An empty field is Null, as the engine reads it; fields beyond the header are ignored.
            const bool present = i < rec.fields.size() && (!rec.fields[i].isEmpty() || rec.quoted[i]);
            lite::bindValue(ins.get(), i + 1, present ? QVariant(rec.fields[i]) : QVariant());
        }
        sqlite3_bind_int64(ins.get(), width + 1, rec.line);
        ins.step();
        ins.reset();
    }
}

SourceScope::SourceScope(DatabaseImpl& d, const sql::Translated& tr) : d_(d) {
    try {
        for (const sql::ExternalDatabase& ext : tr.externalDatabases) {
            const QString key = ext.alias.toLower();
            if (d.attached.contains(key)) continue;
            if (d.scopedAttach.value(key) == 0) d.attach(ext.alias, statementPath(ext.path), true);
            d.scopedAttach[key]++;
            attachedAliases_ << key;
        }
        for (const sql::TextSource& src : tr.textSources) {
            loadText(d, src);
            texts_.append({src.alias, src.file});
        }
    } catch (...) {
        cleanup();
        throw;
    }
}

SourceScope::~SourceScope() { cleanup(); }

void SourceScope::cleanup() {
    if (!d_.db) return;
    for (const LoadedText& t : texts_) {
        char* err = nullptr;
        sqlite3_exec(d_.db, (QStringLiteral("DROP TABLE IF EXISTS temp.") + quoteId(t.alias)).toUtf8().constData(),
                     nullptr, nullptr, &err);
        sqlite3_free(err);
    }
    texts_.clear();
    for (const QString& key : attachedAliases_) {
        if (--d_.scopedAttach[key] > 0) continue;
        d_.scopedAttach.remove(key);
        try {
            d_.detach(key);
        } catch (const JetError&) {
        }
    }
    attachedAliases_.clear();
}

const SourceScope::LoadedText* SourceScope::text(const QString& alias) const {
    for (const LoadedText& t : texts_)
        if (t.alias.compare(alias, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

}  // namespace jet
