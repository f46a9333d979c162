#pragma once
// The slip screens' fixture: the delivered databases behind the main frame with its menu, the
// message boxes caught, and the pages of a run written to PDF and read back.
#include "slips_fixture.h"

#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/Startup.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/MessageBox.h"
#include "slips/forms/FormSelPrinter.h"
#include "slips/forms/FrmGensenPrint.h"
#include "slips/forms/SlipReport.h"
#include "slips/forms/SlipsForms.h"
#include "slips/rules/SlipProfiles.h"
#include "support/FrameAndMenu.h"
#include "support/RecordedBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>

namespace slips_test {

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::slips;

using pelkan::test::settle;

// The text of a PDF page inside a box of points (72 a inch), the blanks taken out.
inline QString pdfText(const QString& pdf, QRect area = {}) {
    QStringList args{u"-raw"_s};
    if (area.isValid())
        args << u"-x"_s << QString::number(area.x()) << u"-y"_s << QString::number(area.y()) << u"-W"_s
             << QString::number(area.width()) << u"-H"_s << QString::number(area.height());
    args << pdf << u"-"_s;
    QProcess p;
    p.start(u"pdftotext"_s, args);
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(u"[\\s　]"_s));
}

class SlipScreen : public slips_test::SlipDb, public test::RecordedBoxes {
protected:
    void SetUp() override {
        SlipDb::SetUp();
        dbs().DbKyuyo = kyuyo;
        dbs().DbSyokuin = syokuin;
        dbs().DbKihon = kihon;
        sharedSettings() = SharedSettings{};
        LoadJigyosyoData();
        app::SetProcessingMonthNumbers();
        recordBoxes();
        frame = &app::MDIFormTop::instance();
        ASSERT_TRUE(test::menuOfTheDatabases(QSize(1200, 860), slips::registerForms));
        settle();
    }
    void TearDown() override {
        for (const char* form : {"rep_kyuyosiharaiMeisaisyo_R2", "rep_kyuyosiharaiMeisaisyo_H25", "rep_kyuyosiharaiMeisaisyo_H24", "rep_kyuyosiharaiMeisaisyo_H23",
                                 "rep_kyuyosiharaiMeisaisyo_H21", "rep_kyuyosiharaiMeisaisyo_H19", "rep_kyuyosiharaiMeisaisyo"})
            if (SlipReport* d = SlipDesigner(QString::fromUtf8(form)); d && d->previewWindow()) delete d->previewWindow();
        app::MDIFormTop::unload();
        settle();
        stopBoxes();
        dbs().DbKyuyo = dbs().DbSyokuin = dbs().DbKihon = jet::Database();
        SlipDb::TearDown();
    }
    // The designer of the fixture's processing month, December 2020.
    SlipReport& designer() { return *SlipDesigner(u"rep_kyuyosiharaiMeisaisyo_R2"_s); }
    FormSelPrinter* open() {
        auto* m = qobject_cast<app::frmMenu*>(test::windowInTheFrame(u"frmMenu"_s));
        if (!m) return nullptr;
        m->CmdNen[3]->click();
        settle();
        return qobject_cast<FormSelPrinter*>(test::windowInTheFrame(u"FormSelPrinter"_s));
    }
    // The page written to PDF and read back per copy. In points: the payment reports' titles lie
    // left of their copies, from 407 on; the lower copies begin at 300.
    QStringList copyTexts(const report::ReportDocument& doc, const QString& file) {
        const QString pdf = dir.filePath(file);
        report::writePdf(doc, pdf);
        QStringList out;
        for (const QRect& r : {QRect(0, 0, 406, 290), QRect(406, 0, 436, 290), QRect(0, 290, 406, 305), QRect(406, 290, 436, 305)})
            out << pdfText(pdf, r);
        return out;
    }
    int pages() {
        report::ReportPreview* w = designer().previewWindow();
        return w ? int(w->document().pages.size()) : -1;
    }

    app::MDIFormTop* frame = nullptr;
};

}  // namespace slips_test
