#include "tax/ZeihyoEditor.h"

#include "common/TableNames.h"
#include "platform/db/JetError.h"

using namespace Qt::StringLiterals;

namespace pelkan::tax {

bool isPercentColumn(const QString& caption) { return caption.endsWith(u"率（％）"_s); }

QString checkPercent(const QString& caption, const QString& typed) {
    bool ok = false;
    const double v = typed.normalized(QString::NormalizationForm_KC).trimmed().remove(u',').toDouble(&ok);
    if (!ok || (v >= 0 && v <= 100)) return {};
    return u"「"_s + caption + u"」には０～１００の数値を入力して下さい．"_s;
}

ZeihyoEditor::ZeihyoEditor(ZeihyoProfile profile, SettingsRows& rows)
    : profile_(std::move(profile)), rows_(rows), tabs_(profile_.initialTab) {}

StepResult ZeihyoEditor::storeOpenRow() {
    if (!open_) return {};
    const SaveResult r = *open_ == ZeihyoPage::Kyuyo ? rows_.SaveKyuyoFuyo(kyuyoFuyo) : rows_.SaveNenchoKiso(nenchoKiso);
    if (r.ok) open_.reset();
    if (r.theirsShown) {
        // The other clerk's row, as she chose to see it, in the boxes of the page.
        try {
            if (*open_ == ZeihyoPage::Kyuyo)
                kyuyoFuyo = rows_.LoadKyuyoFuyo();
            else
                nenchoKiso = rows_.LoadNenchoKiso();
        } catch (const jet::JetError& e) {
            open_.reset();
            return {false, e.text(), true};
        }
    }
    return {r.ok, r.message, r.theirsShown};
}

StepResult ZeihyoEditor::choose(ZeihyoPage k) {
    if (page_ == k) return {};
    if (StepResult stored = storeOpenRow(); !stored.ok) return stored;

    StepResult result;
    if (k != ZeihyoPage::Syoyo) {
        const QString table = k == ZeihyoPage::Kyuyo ? tables::KyuyoFuyo : tables::NenchoKiso;
        try {
            if (k == ZeihyoPage::Kyuyo)
                kyuyoFuyo = rows_.LoadKyuyoFuyo();
            else
                nenchoKiso = rows_.LoadNenchoKiso();
            open_ = k;
        } catch (const jet::JetError& e) {
            (k == ZeihyoPage::Kyuyo ? kyuyoFuyo : nenchoKiso).clear();
            result.message = table + u"を読み込めませんでした。\n"_s + e.text();
        }
    }
    if (profile_.firstTabEveryTime) tabs_[int(k)] = 0;
    page_ = k;
    return result;
}

StepResult ZeihyoEditor::close() { return storeOpenRow(); }

void ZeihyoEditor::discard() {
    rows_.discard();
    open_.reset();
}

}  // namespace pelkan::tax
