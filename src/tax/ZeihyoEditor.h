#pragma once
// The tax-table editor without its widgets: the page on view, the tab each page shows, the
// texts of the settings boxes, and the store-and-load sequence of a page switch and of closing.
// A store that fails leaves the editor where it was, with the texts as typed.
#include "tax/DeductionSettings.h"
#include "tax/ZeihyoProfile.h"

#include <optional>

namespace pelkan::tax {

struct StepResult {
    bool ok = true;    // the switch took place / the row was stored
    QString message;   // what went wrong, for the user; empty when nothing did
    bool theirsShown = false;  // another clerk's row was loaded instead of storing this one
};

// A grid column whose caption says it holds a rate in percent ("税率（％）", "率（％）").
bool isPercentColumn(const QString& caption);
// A rate typed there past what a tax can take (below 0 or above the whole, 100 %) is refused,
// naming the column; empty when it passes or is no number (the column itself tells that).
QString checkPercent(const QString& caption, const QString& typed);

class ZeihyoEditor {
public:
    ZeihyoEditor(ZeihyoProfile profile, SettingsRows& rows);

    const ZeihyoProfile& profile() const { return profile_; }
    std::optional<ZeihyoPage> page() const { return page_; }
    // CmdSyurui(k) is enabled unless its page is on view.
    bool kindEnabled(ZeihyoPage k) const { return page_ != k; }
    int tab(ZeihyoPage p) const { return tabs_[int(p)]; }
    void setTab(ZeihyoPage p, int tab) { tabs_[int(p)] = tab; }

    // The texts of the settings boxes; the view writes what the user typed before a step
    // and shows these after it.
    QStringList kyuyoFuyo;   // TxtKoKojo, TxtOtuKojo, TxtOtuSyu, TxtOtuJu
    QStringList nenchoKiso;  // TxtGaku(0..8)
    // Whether the row of a page is loaded and open (false after a failed load).
    bool rowOpen(ZeihyoPage p) const { return open_ == p; }

    // The window's load: the salary page is chosen as by a click.
    StepResult load() { return choose(ZeihyoPage::Kyuyo); }
    // A kind button: store the row of the page being left, load the row of the page chosen.
    // When the store fails the editor stays on its page; a failed load still shows the page,
    // without its row.
    StepResult choose(ZeihyoPage k);
    // Closing: store the row of the page on view. On failure the row stays open.
    StepResult close();
    // Gives up the open row unsaved (the user chose to close without it).
    void discard();

private:
    StepResult storeOpenRow();

    ZeihyoProfile profile_;
    SettingsRows& rows_;
    std::optional<ZeihyoPage> page_;
    std::optional<ZeihyoPage> open_;
    std::array<int, kZeihyoPageCount> tabs_;
};

}  // namespace pelkan::tax
