#include "platform/report/LayoutCheck.h"

namespace report {

namespace {

QString itemLabel(const ItemDef& it) {
    if (!it.name.isEmpty()) return it.name;
    if (!it.text.isEmpty()) return QStringLiteral("「%1」").arg(it.text);
    switch (it.kind) {
    case ItemDef::Kind::Line: return QStringLiteral("罫線");
    case ItemDef::Kind::Box: return QStringLiteral("枠");
    case ItemDef::Kind::Ellipse: return QStringLiteral("円");
    default: return QStringLiteral("項目");
    }
}

QString span(const QRectF& r) {
    return QStringLiteral("x %1-%2, y %3-%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
}

}  // namespace

QStringList layoutFaults(const ReportDefinition& def) {
    const double width = def.pageSize.width() - def.margins.left() - def.margins.right();
    const double height = def.pageSize.height() - def.margins.top() - def.margins.bottom();
    QStringList out;
    if (width <= 0 || height <= 0) {
        out << QStringLiteral("余白が用紙より大きく、印刷できる範囲がありません");
        return out;
    }
    QList<std::pair<QString, const BandDef*>> bands{{QStringLiteral("reportHeader"), &def.reportHeader},
                                                    {QStringLiteral("pageHeader"), &def.pageHeader},
                                                    {QStringLiteral("detail"), &def.detail},
                                                    {QStringLiteral("pageFooter"), &def.pageFooter},
                                                    {QStringLiteral("reportFooter"), &def.reportFooter}};
    for (qsizetype g = 0; g < def.groups.size(); ++g) {
        bands.append({QStringLiteral("groups[%1].header").arg(g), &def.groups[g].header});
        bands.append({QStringLiteral("groups[%1].footer").arg(g), &def.groups[g].footer});
    }
    // Every page carries its header and footer; a band that cannot fit between them never prints whole.
    const double frame = def.pageHeader.height + def.pageFooter.height;
    constexpr double slack = 0.5;  // twips: rounding in hand-written files
    for (const auto& [where, band] : bands) {
        const bool pageBand = band == &def.pageHeader || band == &def.pageFooter;
        const double room = pageBand ? height : height - frame;
        if (band->height > room + slack)
            out << QStringLiteral("%1: 高さ %2 が用紙の印刷範囲（%3）に収まりません").arg(where).arg(band->height).arg(room);
        for (const ItemDef& it : band->items) {
            const QRectF r = it.rect;
            if (r.left() < -slack || r.top() < -slack || r.right() > width + slack || r.bottom() > band->height + slack)
                out << QStringLiteral("%1 の %2 (%3) が印刷範囲（幅 %4, 帯の高さ %5）の外にあります")
                           .arg(where, itemLabel(it), span(r))
                           .arg(width)
                           .arg(band->height);
        }
    }
    return out;
}

}  // namespace report
