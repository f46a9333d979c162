#pragma once
// The sample grouped report over a small month of pay rows, for the layout and output tests.
#include "platform/report/ReportEngine.h"

#include <QStringList>
#include <functional>

namespace report::test {

inline QString sampleReportPath() { return QStringLiteral(PELKAN_SOURCE_DIR "/tests/platform/report/sample_grouped.rpt"); }

inline QList<Column> sampleColumns() {
    return {{QStringLiteral("給与（月次）.職員ID"), ValueKind::Number}, {QStringLiteral("給与（月次）.計算月"), ValueKind::Number},
            {QStringLiteral("給与（月次）.所属名"), ValueKind::Text},   {QStringLiteral("給与（月次）.支給合計"), ValueKind::Number},
            {QStringLiteral("給与（月次）.控除3"), ValueKind::Number},  {QStringLiteral("給与（月次）.単価"), ValueKind::Number},
            {QStringLiteral("基本情報.氏名"), ValueKind::Text}};
}

// 営業部 IDs 1-3, 総務部 10-11, 製造部 100-159 in April, in mixed order; two May rows that the
// selection must drop. Pay is the ID times 1000.
inline QList<QVariantList> sampleRows() {
    QList<QVariantList> rows;
    auto add = [&](int id, int month, const QString& dept, double deduction, const QVariant& name) {
        rows << QVariantList{double(id), double(month), dept, id * 1000.0, deduction, 1234.5, name};
    };
    for (int id = 159; id >= 100; --id) add(id, 4, QStringLiteral("製造部"), 0, QStringLiteral("製造 %1").arg(id));
    add(2, 4, QStringLiteral("営業部"), 2000, QStringLiteral("鈴木 花子"));   // net 0: blank
    add(11, 4, QStringLiteral("総務部"), 12000, QStringLiteral("高橋 一郎"));  // net -1,000
    add(1, 4, QStringLiteral("営業部"), 300, QStringLiteral("佐藤 太郎"));
    add(10, 4, QStringLiteral("総務部"), 0, QVariant());                      // no name
    add(3, 4, QStringLiteral("営業部"), 0, QStringLiteral("田中 次郎"));
    add(1, 5, QStringLiteral("営業部"), 0, QStringLiteral("佐藤 太郎"));
    add(500, 5, QStringLiteral("営業部"), 0, QStringLiteral("五月 のみ"));
    return rows;
}

// Texts of the items of that name, page by page (page index, text).
inline QList<QPair<int, QString>> textsNamed(const ReportDocument& doc, const QString& name) {
    QList<QPair<int, QString>> out;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem& it : doc.pages[p].items)
            if (it.name == name) out << qMakePair(p, it.text);
    return out;
}

// The report error that fn throws (number 0 when it throws none).
inline ReportError errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ReportError& e) {
        return e;
    }
    return ReportError(0, QString());
}

}  // namespace report::test
