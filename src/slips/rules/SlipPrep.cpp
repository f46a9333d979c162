#include "slips/rules/SlipPrep.h"

#include "common/ClassDatetime.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Names compare as the database compares text: without case.
QString nameKey(const QVariant& v) { return v.toString().toCaseFolded(); }

// The first master row of each name.
QHash<QString, qint32> masterIds(jet::Database& kihon, const QString& sql) {
    QHash<QString, qint32> ids;
    jet::Recordset rs = kihon.openRecordset(sql, jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = nameKey(rs.value(1));
        if (!ids.contains(key)) ids.insert(key, qint32(rs[0].toLongLong()));
    }
    return ids;
}

bool sameId(const QVariant& stored, qint32 id) { return !isNull(stored) && stored.toLongLong() == id; }

}  // namespace

QList<DepartmentEntry> ReadDepartmentMaster(jet::Database& kihon) {
    QList<DepartmentEntry> list;
    jet::Recordset rs = kihon.openRecordset(
        u"SELECT DISTINCTROW %1.所属ID,%1.所属名 FROM %1 ORDER BY %1.所属ID; "_s.arg(tables::SyozokuMaster),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) list << DepartmentEntry{rs.value(1).toString(), qint32(rs[0].toLongLong())};
    return list;
}

QList<DepartmentEntry> LoadDepartments(jet::Database& kihon) {
    QList<DepartmentEntry> list{{kAllDepartments, -1}};
    try {
        list << ReadDepartmentMaster(kihon);
    } catch (const jet::JetError&) {
        // the list offers every department at once
    }
    return list;
}

bool SlipRowsExist(jet::Database& kyuyo, const SlipSelection& sel) {
    QString sql = (sel.taisoku == -1 ? u"SELECT %1.職員ID FROM %1 "_s : u"SELECT %1.職員ID FROM %1 WHERE 打出区分=2 "_s)
                      .arg(tables::Nencho);
    QVariantList params;
    if (sel.syozoku >= 0) {
        sql += sel.taisoku == -1 ? u" WHERE 所属ID=?"_s : u" AND 所属ID=?"_s;
        params << sel.syozoku;
    }
    jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    return !rs.eof();
}

int RefreshBirthEras(jet::Database& kyuyo, jet::Database& syokuin, qint32 syozoku) {
    QHash<qint32, QVariant> births;
    {
        jet::Recordset rs = syokuin.openRecordset(u"SELECT 職員ID, 生年月日 FROM %1"_s.arg(tables::KihonJoho), jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 id = qint32(rs[0].toLongLong());
            if (!births.contains(id)) births.insert(id, rs.value(1));
        }
    }
    QString sql = u"SELECT 職員ID, 生年年号, 生年 FROM %1 WHERE 打出区分=2"_s.arg(tables::Nencho);
    QVariantList params;
    if (syozoku >= 0) {
        sql += u" AND 所属ID=?"_s;
        params << syozoku;
    }
    struct Change {
        qint32 id;
        QVariant era, year;
    };
    QList<Change> changes;
    {
        jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot, params);
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 id = qint32(rs[0].toLongLong());
            auto it = births.constFind(id);
            if (it == births.constEnd() || isNull(*it)) continue;
            QVariant era, year;  // Null: a birth date that is no date
            if (const std::optional<QDate> d = ReadDate(*it)) {
                WarekiDate w;
                DatetimeObj().SeirekiToWareki(d->year() * 10000 + d->month() * 100 + d->day(), w);
                era = w.Ryakugo;
                year = QString::number(w.Nen);
            }
            const QVariant storedEra = rs.value(1), storedYear = rs.value(2);
            const bool same = isNull(era) ? isNull(storedEra) && isNull(storedYear)
                                          : storedEra.toString() + storedYear.toString() ==
                                                era.toString() + year.toString();
            if (!same) changes << Change{id, era, year};
        }
    }
    for (const Change& c : changes)
        kyuyo.execute(u"UPDATE %1 SET 生年年号 = ?, 生年 = ? WHERE 職員ID = ?"_s.arg(tables::Nencho), {c.era, c.year, c.id});
    return int(changes.size());
}

int SetSyozokuHaizokuID(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon) {
    const QHash<QString, qint32> haizoku = masterIds(kihon, u"select 配属ID, 配属名 from %1"_s.arg(tables::HaizokuMaster));
    const QHash<QString, qint32> syozoku = masterIds(kihon, u"select 所属ID, 所属名 from %1"_s.arg(tables::SyozokuMaster));
    struct Names {
        QString haizoku, syozoku;
    };
    QHash<qint32, Names> staff;
    {
        jet::Recordset rs = syokuin.openRecordset(u"select 職員ID, 配属名, 所属名 from %1"_s.arg(tables::KihonJoho), jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 id = qint32(rs[0].toLongLong());
            if (!staff.contains(id)) staff.insert(id, {nameKey(rs.value(1)), nameKey(rs.value(2))});
        }
    }
    struct Change {
        qint32 id, haizoku, syozoku;
    };
    QList<Change> changes;
    {
        jet::Recordset rs = kyuyo.openRecordset(u"select 配属ID, 所属ID, 職員ID from %1"_s.arg(tables::Nencho), jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 id = qint32(rs[2].toLongLong());
            qint32 h = -1, s = -1;
            if (auto it = staff.constFind(id); it != staff.constEnd()) {
                h = haizoku.value(it->haizoku, -1);
                s = syozoku.value(it->syozoku, -1);
            }
            if (!sameId(rs.value(0), h) || !sameId(rs.value(1), s)) changes << Change{id, h, s};
        }
    }
    for (const Change& c : changes)
        kyuyo.execute(u"UPDATE %1 SET 配属ID = ?, 所属ID = ? WHERE 職員ID = ?"_s.arg(tables::Nencho), {c.haizoku, c.syozoku, c.id});
    return int(changes.size());
}

bool PrepareSlipPrint(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon, const SlipSelection& sel) {
    if (!SlipRowsExist(kyuyo, sel)) return false;
    jet::Transaction t(kyuyo);
    if (sel.taisoku != -1) RefreshBirthEras(kyuyo, syokuin, sel.syozoku);
    SetSyozokuHaizokuID(kyuyo, syokuin, kihon);
    t.commit();
    return true;
}

}  // namespace pelkan::slips
