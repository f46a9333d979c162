/*
 * Builds a small fixed-size message window and keeps it in one function-local slot, which the
 * shared progress helpers load and unload.
 */
#include "app/formAbout.h"

#include "app/ProgressSlot.h"

namespace pelkan::app {

using namespace progress;

namespace {

WindowSlot<formAbout>& aboutSlot() {
    static WindowSlot<formAbout> s;
    return s;
}

}  // namespace

formAbout::formAbout() {
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("メッセージ"));
    setFixedSize(ui::twipsToPixels(5730), ui::twipsToPixels(2205));
    LabelMsg = messageLabel(this, "LabelMsg", 525, 525, 4635, 750, true);
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        Line1[i]->setFrameShape(QFrame::HLine);
        // Index 0 puts the line at 300 twips, index 1 at 1500, within the window's height of 2205.
        ui::placeTwips(Line1[i], 240, i == 0 ? 300 : 1500, 5250, 30);
    }
}

formAbout::~formAbout() = default;

void formAbout::reset() { LabelMsg->clear(); }

formAbout& formAbout::instance() { return load<formAbout>(aboutSlot(), Qt::WindowFlags()); }

// Only looks at the slot, so asking does not load the window as instance() would.
bool formAbout::isLoaded() { return aboutSlot().w && aboutSlot().loaded; }

void formAbout::unload() { unloadWindow(aboutSlot()); }

}  // namespace pelkan::app
