#include "app/MDIFormTop.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/SchemaHelpers.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace pelkan::app {

namespace {

MDIFormTop*& frame() {
    static MDIFormTop* f = nullptr;
    return f;
}

// A heading line: blue, centred, 96 twips left of the band's edge; its width is the screen's.
// It is never lower than its font's line (the first line's design height is not), and never
// above the line before it.
QLabel* headingLabel(QWidget* band, int topTwips, int heightTwips, const QLabel* above = nullptr) {
    auto* l = new QLabel(band);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(ui::vbFont(QStringLiteral("ＭＳ 明朝"), 12));
    ui::setForeColor(l, 0xFF0000);  // on the band's face, whatever the desktop's palette
    ui::placeTwips(l, -96, topTwips, 0, heightTwips);
    const int top = above ? std::max(l->y(), above->geometry().bottom() + 1) : l->y();
    l->setGeometry(l->x(), top, l->width(), std::max(l->height(), QFontMetrics(l->font()).height()));
    return l;
}

}  // namespace

std::optional<QString> EnsureKeisanTukiColumn(jet::Database& db) {
    const QString& table = tables::InsatuGensenbo;
    const QString column = QStringLiteral("計算月");
    try {
        AppendFieldIfMissing(db, table, jet::fieldOf(column, jet::FieldType::Integer));
        return std::nullopt;
    } catch (const jet::JetError& e) {
        return QStringLiteral("データベースの更新に失敗しました。\r\n%1 %2").arg(e.number()).arg(e.text());
    } catch (const std::exception& e) {
        return QStringLiteral("データベースの更新に失敗しました。\r\n%1").arg(QString::fromLocal8Bit(e.what()));
    }
}

MDIFormTop::MDIFormTop() {
    setObjectName(QStringLiteral("MDIFormTop"));
    setWindowTitle(ProductName());
    // Its children (the menu and every screen) show the frame's icon.
    setWindowIcon(ui::ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PictureLabel = new QWidget(central);
    PictureLabel->setObjectName(QStringLiteral("PictureLabel"));
    ui::setBackColor(PictureLabel, ui::FormFace());
    Title = headingLabel(PictureLabel, 0, 228);
    Title->setObjectName(QStringLiteral("Title"));
    Title1 = headingLabel(PictureLabel, 288, 300, Title);
    Title1->setObjectName(QStringLiteral("Title1"));
    PictureLabel->setFixedHeight(std::max(ui::twipsToPixels(588), Title1->geometry().bottom() + 1));
    mdi_ = new QMdiArea(central);
    mdi_->setBackground(QApplication::palette().brush(QPalette::Dark));
    // On a small or scaled screen a window larger than the area is scrolled to, not cut off.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // ... and the keyboard, too: what takes the focus is scrolled into view.
    ui::ScrollToFocus(mdi_);
    ui::ReachEveryWindow(mdi_);
    layout->addWidget(PictureLabel);
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);
    SetHeadingListener([this] { showHeadings(); });
    // Windows opened anywhere go into this frame while it lives.
    SetFrameAreaSource([] { return MDIFormTop::instance().mdiArea(); });
}

MDIFormTop::~MDIFormTop() {
    SetFrameAreaSource({});
    SetHeadingListener({});
    if (frame() == this)
        frame() = nullptr;
}

MDIFormTop& MDIFormTop::instance() {
    if (!frame()) {
        frame() = new MDIFormTop;
        // The frame opens with empty heading lines; the settings load fills them.
        if (dbs().DbKyuyo.isOpen()) {
            if (const auto warning = EnsureKeisanTukiColumn(dbs().DbKyuyo))
                ui::MsgBox(*warning, ui::MsgButtons::OKOnly, ui::MsgIcon::Exclamation);
        }
        // Maximized; the geometry also holds where no window manager maximizes.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            frame()->setGeometry(screen->availableGeometry());
        frame()->showMaximized();
    }
    return *frame();
}

bool MDIFormTop::isLoaded() { return frame() != nullptr; }

double MDIFormTop::titleBandHeightTwips() { return ui::pixelsToTwips(instance().PictureLabel->height()); }

void MDIFormTop::unload() { delete frame(); }

QMdiSubWindow* MDIFormTop::showChild(QWidget* child) { return ShowInFrame(child); }

void MDIFormTop::closeEvent(QCloseEvent* e) {
    // Each screen runs its own closing (its save question) and none brings the menu back.
    SetFrameClosing(true);
    mdi_->closeAllSubWindows();
    bool refused = false;
    for (const QMdiSubWindow* sub : mdi_->subWindowList()) refused = refused || sub->isVisible();
    if (refused) {
        SetFrameClosing(false);
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void MDIFormTop::showHeadings() {
    const SharedSettings& s = sharedSettings();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : this->width();
    Title->setText(s.Title);
    Title1->setText(s.Title1);
    Title->resize(width, Title->height());
    Title1->resize(width, Title1->height());
}


}  // namespace pelkan::app
