#include "platform/ui/ProgramLook.h"

#include "platform/ui/EntrySelection.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/KeyboardReach.h"

#include <QApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QLocale>
#include <QTranslator>

namespace pelkan::ui {

namespace {

// One size of the icon, drawn on a 64-unit square: a blue tile, a white payslip on it and a
// yen sign on the slip.
QPixmap iconPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x2b, 0x5f, 0xb8));
    tile.setColorAt(1, QColor(0x15, 0x36, 0x74));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(15, 9, 34, 46), 3, 3);
    p.setBrush(QColor(0xf2, 0xa9, 0x00));
    p.drawRect(QRectF(15, 47, 34, 4));

    QPen pen(QColor(0x1d, 0x4f, 0x9c), size < 24 ? 5.0 : 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath yen;
    yen.moveTo(22, 15);
    yen.lineTo(32, 28);
    yen.lineTo(42, 15);
    yen.moveTo(32, 28);
    yen.lineTo(32, 43);
    yen.moveTo(24, 31);
    yen.lineTo(40, 31);
    yen.moveTo(24, 37);
    yen.lineTo(40, 37);
    p.drawPath(yen);
    return pm;
}

// The print and file dialogs' texts that the installed Japanese translations lack: they were
// made for an older wording and naming of the dialogs. Asked before those translations, for
// those dialogs only.
class PrintDialogGaps : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override {
        if (!context || !source) return {};
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0) {
            static const QHash<QByteArray, QString> kinds = {
                {"Folder", QStringLiteral("フォルダ")},     {"File Folder", QStringLiteral("ファイル フォルダ")},
                {"Drive", QStringLiteral("ドライブ")},      {"Shortcut", QStringLiteral("ショートカット")},
                {"Unknown", QStringLiteral("不明")},
            };
            return kinds.value(QByteArray(source));
        }
        if (qstrncmp(context, "QPrint", 6) != 0) return {};
        static const QHash<QByteArray, QString> texts = {
            {"Advanced", QStringLiteral("詳細設定")},
            {"Pages", QStringLiteral("ページ指定")},
            {"Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
             "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             QStringLiteral("印刷するページまたは範囲をカンマで区切って指定します。範囲は二つのページ番号を"
                            "ハイフンでつなぎます。例: 3,5-7,9 は 3、5、6、7、9 ページを印刷します。")},
            {"Double Sided Printing", QStringLiteral("両面印刷")},
            {"Off", QStringLiteral("なし")},
            {"Long side binding", QStringLiteral("長辺綴じ")},
            {"Short side binding", QStringLiteral("短辺綴じ")},
        };
        return texts.value(QByteArray(source));
    }
};

// The forms are laid out in twips for their own font: the desktop's (larger, other) font would
// overflow the boxes they place. A desktop theme that gives the application its font once the
// program runs (or again when the clerk changes it) is answered with the forms' font again.
class FormFontKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ApplicationFontChange && !restoring_ && QApplication::font() != FormFont()) {
            restoring_ = true;
            QApplication::setFont(FormFont());
            restoring_ = false;
        }
        return false;
    }

private:
    bool restoring_ = false;
};

void KeepFormFont() {
    static FormFontKeeper* keeper = nullptr;
    QApplication::setFont(FormFont());
    if (keeper) return;
    keeper = new FormFontKeeper(qApp);
    qApp->installEventFilter(keeper);
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addPixmap(iconPixmap(size));
    return icon;
}

QString ToolkitTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallProgramLook() {
    QApplication::setWindowIcon(ProgramIcon());
    PressFocusedButtonsOnEnter();
    TurnPagesByKeyboard();
    ShowFocusPlainly();
    StartEntryRule();
    // The program speaks Japanese whatever the desktop's language, so the toolkit's own texts,
    // dates and numbers do too.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    KeepFormFont();
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_ja"), ToolkitTranslationsFolder())) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    QCoreApplication::installTranslator(new PrintDialogGaps(qApp));
    return true;
}

}  // namespace pelkan::ui
