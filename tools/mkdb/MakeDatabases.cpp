/*
 * Turns schema text into database files in two layers. The text is split into statements, and
 * these are run in one transaction on a newly created file. The delivery step does this for three
 * names under working names, writes the processing month where the settings table has room for it,
 * and only then renames the files. Failures travel as exceptions, and the delivery step removes
 * its files before passing them on.
 */
#include "mkdb/MakeDatabases.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pelkan {

QString defaultSchemaFolder() { return QStringLiteral(PELKAN_SOURCE_DIR "/data/schema"); }

// Scans once, with quote as the only state. Inside quotes or brackets, ';' and "--" are plain
// text. A doubled quote needs no case of its own: in 'a'';b' the second mark closes and the third
// opens again, so the ';' does not split.
QStringList schemaStatements(const QString& text) {
    QStringList statements;
    QString current;
    QChar quote;  // the closing character while inside '...', "..." or [...]
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            current += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
            while (i < text.size() && text[i] != u'\n') ++i;
            // The newline stands in for the comment, so the words on either side of it do not run
            // together.
            current += u'\n';
            continue;
        }
        if (c == u';') {
            if (!current.trimmed().isEmpty()) statements << current.trimmed();
            current.clear();
            continue;
        }
        if (c == u'\'' || c == u'"') quote = c;
        if (c == u'[') quote = u']';
        current += c;
    }
    // A last statement without its ';' still counts.
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

static QString readSchema(const QString& schemaFile) {
    QFile f(schemaFile);
    if (!f.open(QIODevice::ReadOnly))
        throw jet::JetError(jet::ErrFileNotFound, QStringLiteral("ファイル '%1' が見つかりませんでした。").arg(schemaFile));
    return QString::fromUtf8(f.readAll());
}

void makeDatabase(const QString& path, const QString& schemaFile) {
    // Read before the file is created, so an unreadable schema leaves no database behind.
    const QStringList statements = schemaStatements(readSchema(schemaFile));
    jet::Database db = jet::Database::create(path);
    // One transaction: a fresh database is made in one write.
    jet::Transaction t(db);
    for (const QString& s : statements) {
        try {
            db.execute(s);
        } catch (const jet::JetError& e) {
            // Keeps the error number for the caller and adds the schema file and the failing
            // statement.
            throw jet::JetError(e.number(), QStringLiteral("%1: %2\n%3").arg(QFileInfo(schemaFile).fileName(), e.text(), s));
        }
    }
    t.commit();
    db.close();
}

void makeDeliveredDatabases(const QString& folder, int yyyymm, const QString& schemaFolder) {
    // 201612 gives 2016 and 12; 201613 is refused for its month.
    const int year = yyyymm / 100, month = yyyymm % 100;
    if (year < 1900 || year > 9999 || month < 1 || month > 12)
        throw jet::JetError(jet::ErrInvalidOperation, QStringLiteral("処理年月 '%1' が正しくありません (YYYYMM)。").arg(yyyymm));
    const QDir dir(folder);
    if (!dir.exists())
        throw jet::JetError(jet::ErrInvalidPath, QStringLiteral("'%1' は正しいパスではありません。").arg(folder));
    const QStringList names = {QStringLiteral("pelkan"), QStringLiteral("syokuin"), QStringLiteral("kihon")};
    // All three names are checked before anything is written.
    for (const QString& n : names)
        if (QFileInfo::exists(dir.filePath(n + QStringLiteral(".mdb"))))
            throw jet::JetError(jet::ErrDatabaseExists,
                                QStringLiteral("データベース '%1' は既に存在します。").arg(dir.filePath(n + QStringLiteral(".mdb"))));
    // Made under working names and renamed only when all three are complete.
    QStringList made, renamed;
    try {
        for (const QString& n : names) {
            const QString work = dir.filePath(n + QStringLiteral(".mdb.making"));
            QFile::remove(work);
            // Noted before the making starts, so the cleanup also finds a half-made file.
            made << work;
            makeDatabase(work, QDir(schemaFolder).filePath(n + QStringLiteral(".sql")));
            jet::Database db = jet::Database::open(work);
            const QString settings = QStringLiteral("事業所データ");
            // Schemas without this table or either column are left as made.
            if (db.hasTable(settings) && db.hasField(settings, QStringLiteral("現在年度")) &&
                db.hasField(settings, QStringLiteral("現在月")))
                db.execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?"), {year, month});
            db.close();
        }
        for (int i = 0; i < names.size(); ++i) {
            const QString target = dir.filePath(names[i] + QStringLiteral(".mdb"));
            if (!QFile::rename(made[i], target))
                throw jet::JetError(jet::ErrGeneric, QStringLiteral("'%1' を作れません。").arg(target));
            renamed << target;
        }
    } catch (...) {
        // Working names already renamed no longer exist, and removing them does nothing.
        for (const QString& f : made + renamed) QFile::remove(f);
        throw;
    }
}

}  // namespace pelkan
