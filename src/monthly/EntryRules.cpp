#include "monthly/EntryRules.h"

#include <QSet>

namespace pelkan::monthly {

QString FormatKintaiValue(int nyuryokuKubun, Currency value) {
    return formatDays(value, nyuryokuKubun == 6 ? 2 : 1);
}

QString FormatKintai(int nyuryokuKubun, const QString& text) {
    const std::optional<Currency> v = parseAmount(text);
    return v ? FormatKintaiValue(nyuryokuKubun, *v) : text;
}

QString FormatAmountText(const QString& text) { return formatAmount(parseAmount(text).value_or(Currency())); }

QString CheckKintaiEnter(int kubun, const QString& formatted) {
    const std::optional<Currency> v = parseAmount(formatted);
    if (!v)
        return kMsgNotNumeric;
    // Days, hours and parts of a day are counted: none is below zero.
    if (*v < Currency())
        return kMsgNotNegative;
    const int point = formatted.indexOf(u'.');
    if (point < 0)
        return {};
    const QString afterText = formatted.mid(point + 1);
    const int after = afterText.toInt();
    const int before = point > 0 ? formatted[point - 1].digitValue() : 0;
    switch (kubun) {
    case 1:
    case 2: return after >= 8 ? kMsgUnder8Hours : QString();
    case 3: return after >= 6 ? kMsgUnder60Minutes : QString();
    case 4: return after >= 6 ? kMsgUnder6 : QString();
    case 5:
        if (after >= 6)
            return kMsgUnder60Minutes;
        return before >= 8 ? kMsgUnder8Hours : QString();
    case 6: return (after == 0 || after == 25 || after == 50 || after == 75) ? QString() : kMsgQuarterDays;
    default: return {};
    }
}

namespace {

const QList<bool>& labelsOf(const FocusRows& r, Family f) {
    return f == Family::Kintai ? r.kintaiLabelled : f == Family::Sikyu ? r.sikyuLabelled : r.kojoLabelled;
}

bool labelled(const FocusRows& r, Family f, int i) { return labelsOf(r, f).value(i - 1, false); }
int keisanOf(const FocusRows& r, Family f, int i) {
    return (f == Family::Sikyu ? r.sikyuKeisan : r.kojoKeisan).value(i - 1, 0);
}
int countOf(const FocusRows& r, Family f) { return int(labelsOf(r, f).size()); }

// The first labelled row of the family from `from` to the last; 1 when there is none.
int firstLabelledFrom(const FocusRows& r, Family f, int from) {
    for (int j = from; j <= countOf(r, f); ++j)
        if (labelled(r, f, j))
            return j;
    return 1;
}

// One rule: the box itself (select or not), or the box it passes the focus to.
FocusResult step(const FocusRows& r, int mode, Family f, int i) {
    const FocusResult keep{f, i, false}, select{f, i, true};
    const FocusResult toKintai1{Family::Kintai, 1, false};
    if (f == Family::Kintai)
        return labelled(r, f, i) ? select : FocusResult{f, firstLabelledFrom(r, f, i), false};
    const int kk = keisanOf(r, f, i);
    if (mode == 0)
        return labelled(r, f, i) && kk == 0 ? select : toKintai1;
    if (f == Family::Sikyu) {
        if (!labelled(r, f, i))
            return {f, firstLabelledFrom(r, f, i + 1), false};
        return kk < 93 ? select : keep;  // a 不集 line keeps the focus for typing
    }
    if (mode < 0)
        return keep;
    const bool enterable = mode == 1 ? kk <= 91 : kk <= 92;
    if (!enterable)
        return {f, i < countOf(r, f) ? i + 1 : 1, false};
    return labelled(r, f, i) ? select : FocusResult{f, firstLabelledFrom(r, f, i), false};
}

}  // namespace

FocusResult ResolveFocus(const FocusRows& rows, int mode, Family family, int index) {
    QSet<int> passed;
    FocusResult at{family, index, false};
    for (;;) {
        passed.insert(int(at.family) * 1000 + at.index);
        const FocusResult next = step(rows, mode, at.family, at.index);
        if (next.family == at.family && next.index == at.index)
            return next;
        if (passed.contains(int(next.family) * 1000 + next.index))
            return {next.family, next.index, false};
        at = next;
    }
}

}  // namespace pelkan::monthly
