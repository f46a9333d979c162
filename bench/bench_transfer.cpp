// The transfer data file for 10,000 employees written through the program (one reading of the
// month, the checks, the error list, the atomic write).
// Floor: the same three tables read through SQLite's C interface with prepared statements, the
// 120-byte records put together and written in one go through QSaveFile (synced, then renamed,
// as the program writes it).
#include "common/Databases.h"
#include "support/DeliveredDatabases.h"
#include "transfer/rules/TransferFile.h"
#include "ratio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QHash>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kEmployees = 10000;
constexpr int kBanks = 40;
constexpr int kMonth = 5;

using namespace pelkan::transfer;

struct Env {
    QTemporaryDir dir;
    QString folder;
    Env() {
        using namespace pelkan;
        folder = dir.path() + u'/';
        qputenv("XDG_DATA_HOME", (folder + "xdg").toUtf8());
        pelkan::test::openSharedDatabases(folder, 202600 + kMonth);
        setLogOpener([](const QString&) {});
        auto& d = dbs();
        {
            jet::Transaction t(d.DbKihon);
            for (int b = 1; b <= kBanks; ++b)
                d.DbKihon.execute("INSERT INTO [銀行マスター] ([銀行ID], [銀行名], [本店コード], [支店コード], [本店フリガナ], [支店フリガナ]) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  {b, QStringLiteral("銀行%1 支店%1").arg(b), QStringLiteral("%1").arg(b, 4, 10, QChar(u'0')),
                                   QStringLiteral("%1").arg(b, 3, 10, QChar(u'0')), QStringLiteral("ｷﾞﾝｺｳ%1").arg(b),
                                   QStringLiteral("ｼﾃﾝ%1").arg(b)});
            t.commit();
        }
        {
            // Names without small kana: the file writes those as their large forms, a mapping
            // the floor does not make.
            jet::Transaction t(d.DbSyokuin);
            for (int i = 1; i <= kEmployees; ++i)
                d.DbSyokuin.execute("INSERT INTO [基本情報] ([職員ID], [ﾌﾘｶﾞﾅ], [振込銀行名], [振込口座番号], [預金種別]) VALUES (?, ?, ?, ?, ?)",
                                    {i, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ %1").arg(i), QStringLiteral("銀行%1 支店%1").arg(i % kBanks + 1),
                                     QStringLiteral("%1").arg(i % 9999999 + 1), i % 2});
            t.commit();
        }
        {
            jet::Transaction t(d.DbKyuyo);
            for (int i = 1; i <= kEmployees; ++i)
                d.DbKyuyo.execute("INSERT INTO [給与（月次）] ([職員ID], [計算月], [振込支給額]) VALUES (?, ?, ?)",
                                  {i, kMonth, 200000 + i});
            t.commit();
        }
    }
};

Env* env = nullptr;
QByteArray oursBytes, plainBytes;

void transferFile() {
    const DepositSettings d{QStringLiteral("123"), QStringLiteral("ﾍﾟﾙｶﾝ"), QStringLiteral("0001"), QStringLiteral("001"), 1,
                            QStringLiteral("1234567")};
    auto& dbs = pelkan::dbs();
    const TransferMonth month = ReadTransferMonth(dbs.DbKyuyo, KindSalary, kMonth);
    const TransferFile f = MakeFurikomiData(KindSalary, d, QDate(2026, kMonth, 25), month, dbs.DbSyokuin, dbs.DbKihon);
    WriteFurikomiFile(env->folder + "ours.txt", f);
}

// The plain side: three queries with the C API, a hash for the bank, the records put together
// and written in one go; the same fields, encodings and checks of the codes' widths.
struct Plain {
    static QByteArray field(QStringEncoder& enc, const QString& s, int width) {
        QByteArray b = enc.encode(s);
        return b.leftJustified(width, ' ', true);
    }
    static QByteArray zero(qint64 v, int width) { return QByteArray::number(v).rightJustified(width, '0', true); }
    static QString text(sqlite3_stmt* st, int col) {
        const auto* p = reinterpret_cast<const char16_t*>(sqlite3_column_text16(st, col));
        return p ? QString::fromUtf16(p, sqlite3_column_bytes16(st, col) / 2) : QString();
    }
    static void write(const QString& folder, const QString& path) {
        QStringEncoder enc("windows-31j");
        // Opened once, as the program's databases are open before the dialog is.
        static bench_ratio::Db ky(folder + "pelkan.mdb"), sy(folder + "syokuin.mdb"), ki(folder + "kihon.mdb");
        struct Bank { QByteArray code, kana, branch, branchKana; };
        QHash<QString, Bank> banks;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(ki, "SELECT 銀行名, 本店コード, 支店コード, 本店フリガナ, 支店フリガナ FROM 銀行マスター", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            banks.insert(text(st, 0).trimmed().toUpper(), {field(enc, text(st, 1), 4), field(enc, text(st, 3), 15),
                                                           field(enc, text(st, 2), 3), field(enc, text(st, 4), 15)});
        sqlite3_finalize(st);
        struct Staff { QString kana, bank, kouza; int yokin; };
        QHash<qint64, Staff> staff;
        sqlite3_prepare_v2(sy, "SELECT 職員ID, ﾌﾘｶﾞﾅ, 振込銀行名, 振込口座番号, 預金種別 FROM 基本情報", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            staff.insert(sqlite3_column_int64(st, 0), {text(st, 1), text(st, 2), text(st, 3), sqlite3_column_int(st, 4)});
        sqlite3_finalize(st);
        QByteArray out(120, ' ');
        out[0] = '1';
        qint64 n = 0, total = 0;
        sqlite3_prepare_v2(ky, "SELECT 職員ID, 振込支給額 FROM \"給与（月次）\" WHERE 計算月 = ? AND 振込支給額 > 0 ORDER BY 職員ID", -1,
                           &st, nullptr);
        sqlite3_bind_int(st, 1, kMonth);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(st, 0), amount = sqlite3_column_int64(st, 1);
            const Staff& s = staff[id];
            const Bank& b = banks[s.bank.trimmed().toUpper()];
            if (b.code.contains(' ') || b.branch.contains(' ')) std::fprintf(stderr, "bad code\n");
            out += '2' + b.code + b.kana + b.branch + b.branchKana + QByteArray(4, ' ') + (s.yokin == 0 ? '1' : '2')
                   + zero(s.kouza.toLongLong(), 7) + field(enc, s.kana, 30) + zero(amount, 10) + '0' + zero(id, 10)
                   + "0000000000" + QByteArray(9, ' ');
            ++n;
            total += amount;
        }
        sqlite3_finalize(st);
        out += '8' + zero(n, 6) + zero(total, 12) + QByteArray(101, ' ');
        out += '9' + QByteArray(119, ' ');
        QSaveFile f(path);
        const auto failed = [&](const std::string& step) { return bench_ratio::writeFailed(path, step, f.errorString().toStdString()); };
        if (!f.open(QIODevice::WriteOnly)) throw failed("its opening");
        if (f.write(out) != out.size()) throw failed("the write of its " + std::to_string(out.size()) + " bytes");
        if (!f.commit()) throw failed("its commit (flush, sync and rename)");
        plainBytes = out;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
    } catch (const std::exception& ex) {
        std::printf("ratio transfer_file: failed (%s)\n", ex.what());
        return 1;
    }
    env = made.get();
    const auto sameFile = [] {
        QFile in(env->folder + "ours.txt");
        bench_ratio::require(in.open(QIODevice::ReadOnly), "no transfer file written");
        oursBytes = in.readAll();
        // The header differs (the floor writes none of the consignor's fields); the rest must not.
        bench_ratio::require(oursBytes.size() == 120 * (kEmployees + 3),
                             "the program's file holds " + std::to_string(oursBytes.size()) + " bytes");
        for (qsizetype at = 120; at < oursBytes.size(); at += 120)
            bench_ratio::require(oursBytes.mid(at, 120) == plainBytes.mid(at, 120),
                                 "the program's file and the floor's differ at record " + std::to_string(at / 120 + 1) +
                                     ":\n  program: " + oursBytes.mid(at, 120).toStdString() +
                                     "\n  floor:   " + plainBytes.mid(at, 120).toStdString());
        in.close();
        QFile::remove(env->folder + "ours.txt");  // each turn writes its file afresh
    };
    const auto plainFile = [] {
        QFile in(env->folder + "plain.txt");
        bench_ratio::require(in.open(QIODevice::ReadOnly) && plainBytes.size() == 120 * (kEmployees + 3) && in.readAll() == plainBytes,
                             "the floor's file is not whole");
        in.close();
        QFile::remove(env->folder + "plain.txt");
    };
    const int status = bench_ratio::measure(
        "transfer_file", "<=", 1.5,
        "the month, staff and bank rows read with prepared statements, the records written through QSaveFile",
        {transferFile, [] { Plain::write(env->folder, env->folder + "plain.txt"); }, {}, sameFile, plainFile});
    pelkan::dbs().workspace.close();
    return status;
}
