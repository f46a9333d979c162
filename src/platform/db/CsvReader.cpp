#include "platform/db/CsvReader.h"

#include <QSet>
#include <QStringDecoder>

namespace jet::csv {

std::optional<QString> decode(const QByteArray& bytes) {
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(data);
        if (!utf8.hasError()) return s;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) return std::nullopt;
    QStringDecoder sjis("windows-31j", QStringDecoder::Flag::Stateless);
    if (!sjis.isValid()) return std::nullopt;
    QString s = sjis.decode(data);
    if (sjis.hasError()) return std::nullopt;
    return s;
}

QList<Record> split(const QString& text) {
    QList<Record> records;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        Record rec;
        rec.line = line;
        QString field;
        bool quoted = false;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (i >= n) {
                endOfRecord = true;
                break;
            }
            QChar c = text[i];
            if (c == u'"' && field.isEmpty() && !quoted) {
                // A quoted field: up to the closing quote, "" standing for one quote.
                quoted = true;
                ++i;
                while (i < n) {
                    QChar q = text[i];
                    if (q == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (q == u'\n') ++line;
                    else if (q == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')) ++line;
                    field += q;
                    ++i;
                }
                continue;
            }
            if (c == u',') {
                rec.fields << field;
                rec.quoted << quoted;
                field.clear();
                quoted = false;
                ++i;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
                ++i;
                ++line;
                endOfRecord = true;
                break;
            }
            field += c;
            ++i;
        }
        rec.fields << field;
        rec.quoted << quoted;
        const bool blank = rec.fields.size() == 1 && rec.fields[0].isEmpty() && !rec.quoted[0];
        if (!blank) records << rec;
    }
    return records;
}

std::optional<Table> read(const QByteArray& bytes) {
    std::optional<QString> text = decode(bytes);
    if (!text) return std::nullopt;
    Table table;
    QList<Record> records = split(*text);
    if (records.isEmpty()) return table;
    QSet<QString> seen;
    const Record& head = records.first();
    for (int i = 0; i < head.fields.size(); ++i) {
        QString name = head.fields[i].trimmed();
        if (name.isEmpty()) name = QStringLiteral("F%1").arg(i + 1);
        // A second column of a name already taken gets a number, as the engine names it.
        const QString base = name;
        for (int k = 1; seen.contains(name.toLower()); ++k) name = base + QString::number(k);
        seen.insert(name.toLower());
        table.header << name;
    }
    records.removeFirst();
    table.rows = std::move(records);
    return table;
}

}  // namespace jet::csv
