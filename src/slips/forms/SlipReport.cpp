#include "slips/forms/SlipReport.h"

#include "common/Databases.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/db/JetError.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RunProgress.h"
#include "platform/ui/Screen.h"
#include "slips/forms/rep_kyuyosiharaiMeisaisyo.h"
#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H19.h"
#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H21.h"
#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H23.h"
#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H24.h"
#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H25.h"
#include "slips/forms/rep_kyuyosiharaiMeisaisyo_R2.h"
#include "slips/rules/SlipPrep.h"
#include "slips/rules/SlipProfiles.h"

#include <QFontMetricsF>

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

report::HAlign halign(SlipAlign a) {
    return a == SlipAlign::Left ? report::HAlign::Left : a == SlipAlign::Right ? report::HAlign::Right : report::HAlign::Center;
}

report::LineStyle lineStyle(SlipLineStyle s) {
    return s == SlipLineStyle::Dash ? report::LineStyle::Dash
           : s == SlipLineStyle::Dot ? report::LineStyle::Dot
                                     : report::LineStyle::Solid;
}

// A line weight counts in screen pixels of the layout, three quarters of a point each.
constexpr double kPointsPerWeight = 0.75;

}  // namespace

SlipPainter::SlipPainter(const SlipProfile& profile) : p_(profile) {
    // Names and boxes per copy once per run, so the pages share them.
    for (int k = 0; k < 4; ++k) {
        const QString digit = QString::number(k + 1);
        for (const SlipElement& e : p_.layout.grid) {
            const QString name = e.name + digit;
            copies_[k] << Placed{&e, name, p_.layout.overrides.value(name, e.rect), p_.layout.fontOverrides.value(name, e.font)};
        }
        for (const SlipElement& e : p_.layout.extras[k]) copies_[k] << Placed{&e, e.name, e.rect, e.font};
        keepAmountsClear(copies_[k]);
    }
}

namespace {

// Ink of a right-aligned amount stays this far from the rule at its right (twips).
constexpr double kClearOfRule = 30;

// The printed half width of a rule, in twips.
double halfRule(const SlipElement& line) {
    const double w = IsRuledLineName(line.name) ? PrintedLineWeight(line.weight) : line.weight;
    return w * kPointsPerWeight * 20 / 2;
}

}  // namespace

void SlipPainter::keepAmountsClear(QList<Placed>& copy) {
    // A box drawn up to (or over) its column's rules would print its text on them: its edges
    // stop short of the nearest vertical rules that cross the box's middle, so that a name
    // begins clear of the rule before it and an amount made smaller to fit keeps clear of both.
    for (Placed& pl : copy) {
        if (pl.e->kind != SlipElement::Kind::Box || pl.e->vertical) continue;
        const double mid = pl.rect.center().y(), centre = pl.rect.center().x();
        double left = pl.rect.left(), right = pl.rect.right();
        for (const Placed& o : copy) {
            const SlipElement& l = *o.e;
            if (l.kind != SlipElement::Kind::Line || l.from.x() != l.to.x()) continue;
            if (std::min(l.from.y(), l.to.y()) > mid || std::max(l.from.y(), l.to.y()) < mid) continue;
            const double x = l.from.x(), clear = halfRule(l) + kClearOfRule;
            if (x > centre) right = std::min(right, x - clear);
            else left = std::max(left, x + clear);
        }
        if (right > left) pl.rect = QRectF(left, pl.rect.top(), right - left, pl.rect.height());
    }
}

namespace {

// The font size at which a one-line text fits its box's width (twips, 20 to the point),
// measured on a 100-pixel font so that the screen's resolution plays no part.
double fittingSize(const SlipFont& f, const QRectF& box, const QString& text) {
    if (text.isEmpty()) return f.size;
    // Measured in the face the page is drawn with.
    QFont font = report::qfontOf({f.name, f.size});
    font.setPixelSize(100);
    const double perPoint = QFontMetricsF(font).horizontalAdvance(text) / 100.0 * 20.0;
    if (perPoint <= 0 || perPoint * f.size <= box.width()) return f.size;
    // A hair under the width: the face is laid at whole pixels of its size.
    return box.width() * 0.98 / perPoint;
}

}  // namespace

void SlipPainter::drawPage(report::PageDesigner& d, const SlipValues& values) const {
    d.newPage();
    qsizetype items = 0;
    for (const auto& c : copies_) items += c.size();
    d.page().items.reserve(items);
    for (int k = 0; k < 4; ++k) {
        d.setOrigin(p_.origin + p_.layout.offsets[k]);
        for (const Placed& pl : copies_[k]) {
            const SlipElement& e = *pl.e;
            switch (e.kind) {
            case SlipElement::Kind::Line: {
                const double w = IsRuledLineName(pl.name) ? PrintedLineWeight(e.weight) : e.weight;
                d.drawLine(e.from, e.to, w * kPointsPerWeight, lineStyle(e.style), pl.name);
                break;
            }
            case SlipElement::Kind::Circle: d.drawCircle(pl.rect, 0.5, pl.name); break;
            case SlipElement::Kind::Caption:
            case SlipElement::Kind::Box: {
                QString text;
                if (e.kind == SlipElement::Kind::Caption) {
                    if (!e.withField.isEmpty() && DisplayText(values.value(e.withField), {}).isEmpty()) break;
                    text = e.text;
                } else {
                    text = DisplayText(values.value(e.field), e.format);
                    text.replace(u"\r\n"_s, u"\n"_s);
                }
                // A value prints smaller rather than run into the next box or over a rule (nine
                // digits and more, a count in a narrow column).
                const bool fit = e.shrink || e.kind == SlipElement::Kind::Box;
                d.setFont({pl.font.name, fit ? fittingSize(pl.font, pl.rect, text) : pl.font.size});
                const report::VAlign va = e.top ? report::VAlign::Top : report::VAlign::Middle;
                report::PageItem& it = e.vertical ? d.drawVerticalText(pl.rect, text, va, halign(e.align), pl.name)
                                                  : d.drawText(pl.rect, text, halign(e.align), va, pl.name);
                it.wrap = e.wrap;
                break;
            }
            }
        }
    }
}

namespace {

// The pages of a slip run: what the run read (the payer, the staff join and the selected rows, as
// a snapshot of the run's moment), from which each page is filled and drawn when it is asked for.
class SlipPages : public report::PageSource {
public:
    SlipPages(const SlipProfile& profile, SlipPayer payer, SlipStaff staff, SlipTable rows, int genzaiNendo)
        : profile_(profile), payer_(std::move(payer)), staff_(std::move(staff)), rows_(std::move(rows)),
          genzaiNendo_(genzaiNendo), painter_(profile), syorinen_(SyorinenCaption(payer_)), circle_(CircleYear(payer_)) {}

    int pageCount() const override { return int(rows_.size()); }

    report::Page layOut(int index) override {
        const SlipValues v = values(SlipRecord(rows_, index), nullptr);
        report::PageDesigner d(QPageSize::A4, QPageLayout::Landscape);
        painter_.drawPage(d, v);
        return d.takePages().takeFirst();
    }

    // The employees whose slip leaves a box empty because a count was wrong, told row by row.
    QStringList notices(Progress* progress) const {
        QStringList out;
        const int n = int(rows_.size());
        for (int i = 0; i < n; ++i) {
            bool othersBelowZero = false;
            const SlipRecord row(rows_, i);
            const SlipValues v = values(row, &othersBelowZero);
            if (othersBelowZero) out << u"職員ID %1　%2"_s.arg(idOf(row)).arg(v.value(u"Fld氏名"_s).toString());
            if (!stepOn(progress, i + 1, n)) throw report::RunStopped();
        }
        return out;
    }

private:
    static qint32 idOf(const SlipRecord& row) { return qint32(row.value(u"職員ID"_s).toLongLong()); }

    SlipValues values(const SlipRecord& row, bool* othersBelowZero) const {
        SlipValues v = FetchData(row, staff_.find(idOf(row)), payer_, genzaiNendo_, profile_.fill, othersBelowZero);
        v.insert(u"lblSyorinen1"_s, syorinen_);
        v.insert(u"lblSyorinen2"_s, syorinen_);
        v.insert(u"FCircle1"_s, circle_);
        v.insert(u"FCircle2"_s, circle_);
        return v;
    }

    const SlipProfile& profile_;
    const SlipPayer payer_;
    const SlipStaff staff_;
    const SlipTable rows_;
    const int genzaiNendo_;
    const SlipPainter painter_;
    const QString syorinen_, circle_;
};

}  // namespace

report::ReportDocument RunSlips(const SlipProfile& designer, jet::Database& kyuyo, jet::Database& syokuin,
                                const SlipSelection& sel, int genzaiNendo, QStringList* notices,
                                Progress* progress) {
    const SlipProfile& profile = SlipProfileOfYear(designer, genzaiNendo);
    // Set-up: the settings record, the staff join and the selected rows, each read once.
    SlipSelection chosen = sel;
    if (!profile.takesDepartment) chosen.syozoku = -1;
    auto pages = std::make_shared<SlipPages>(profile, LoadSlipPayer(kyuyo), LoadSlipStaff(syokuin),
                                             LoadSlipRows(kyuyo, chosen), genzaiNendo);
    if (notices || progress) {
        const QStringList found = pages->notices(progress);
        if (notices) *notices << found;
    }
    report::ReportDocument doc;
    doc.title = u"給与支払報告書"_s;
    doc.pages = report::PageList(std::move(pages));
    return doc;
}

SlipReport::SlipReport(const SlipProfile& profile, QObject* parent) : QObject(parent), p_(profile) {}

SlipReport::~SlipReport() = default;

void SlipReport::MeShow(qint32 syozoku, qint16 taisoku) {
    Syozoku = syozoku;
    Taisoku = taisoku;
    report::ReportDocument doc;
    QStringList notices;
    {
        ui::RunProgress progress(u"給与支払報告書"_s, u"給与支払報告書を作成しています"_s);
        try {
            doc = RunSlips(p_, dbs().DbKyuyo, dbs().DbSyokuin, {Syozoku, Taisoku}, sharedSettings().GenzaiNendo, &notices,
                           &progress);
        } catch (const jet::JetError& e) {
            ShowMsg(u"給与支払報告書を作成できませんでした。\r\n"_s + e.text());
            return;
        } catch (const report::RunStopped&) {
            ShowMsg(u"給与支払報告書の作成を中止しました（%1 人まで作成）。何も表示していません。"_s.arg(progress.countText()));
            return;
        }
    }
    // No row of the choice to print: said so, rather than an empty preview.
    if (doc.pages.isEmpty()) {
        ui::MsgBox(MsgNoSlipData);
        return;
    }
    showDocument(std::move(doc));
    // Told once the pages are up, so the user can look at the slips named.
    if (!notices.isEmpty())
        ShowMsg(u"特定扶養者の数がその他扶養者の数を超えているため、扶養親族の数（その他）を空欄で印刷しました。\r\n"_s +
                notices.join(u"\r\n"_s));
}

void SlipReport::showDocument(report::ReportDocument doc) {
    if (preview_) {
        preview_->setDocument(std::move(doc));
        preview_->raise();
        preview_->activateWindow();
        return;
    }
    auto* w = new report::ReportPreview(std::move(doc));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(p_.formName);
    w->setWindowTitle(u"給与支払報告書"_s);
    w->addTool(kCloseToolCaption, kCloseTool);
    connect(w, &report::ReportPreview::toolClicked, w, [w](int id) {
        if (id == kCloseTool) w->close();
    });
    w->placeOnScreen(ReportWindowRect());
    w->show();
    preview_ = w;
}

SlipReport* SlipDesigner(const QString& formName) {
    if (formName == SlipProfileR2().formName) return &rep_kyuyosiharaiMeisaisyo_R2::instance();
    if (formName == SlipProfileH25().formName) return &rep_kyuyosiharaiMeisaisyo_H25::instance();
    if (formName == SlipProfileH24().formName) return &rep_kyuyosiharaiMeisaisyo_H24::instance();
    if (formName == SlipProfileH23().formName) return &rep_kyuyosiharaiMeisaisyo_H23::instance();
    if (formName == SlipProfileH21().formName) return &rep_kyuyosiharaiMeisaisyo_H21::instance();
    if (formName == SlipProfileH19().formName) return &rep_kyuyosiharaiMeisaisyo_H19::instance();
    if (formName == SlipProfileBefore2007().formName) return &rep_kyuyosiharaiMeisaisyo::instance();
    return nullptr;
}

}  // namespace pelkan::slips
