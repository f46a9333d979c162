#include "backup/FormBackUp.h"

#include "backup/BrowseFolder.h"
#include "common/FileHelpers.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace pelkan::backup {

QString BackupSettingsFile() { return InstallationSettingsFile(QStringLiteral("backup.ini")); }

namespace {

QLabel* picture(QWidget* parent, QStyle::StandardPixmap icon, double left, double top)
{
    auto* p = new QLabel(parent);
    p->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
    p->setAlignment(Qt::AlignCenter);
    ui::placeTwips(p, left, top, 615, 615);
    return p;
}

QLabel* label(QWidget* parent, const QString& text, double left, double top, double width, double height)
{
    auto* l = new QLabel(text, parent);
    ui::placeTwips(l, left, top, width, height);
    return l;
}

}  // namespace

FormBackUp::FormBackUp(int mode, QWidget* parent) : QWidget(parent), mode_(mode)
{
    const bool restore = mode_ == 1;
    setObjectName(QStringLiteral("FormBackUp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::twipsToPixels(6900), ui::twipsToPixels(5100));

    LabelTop = label(this, QString(), 240, 120, 6400, 360);
    QFont big = LabelTop->font();
    big.setPixelSize(qRound(QFontInfo(big).pixelSize() * 1.3));
    big.setBold(true);
    LabelTop->setFont(big);

    PictureFD = picture(this, QStyle::SP_DriveFDIcon, 600, 600);
    PictureHD = picture(this, QStyle::SP_DriveHDIcon, 5600, 600);
    for (int i = 0; i < 3; ++i)
        Picture1[i] = picture(this, QStyle::SP_ArrowRight, 2000 + i * 900, 600);

    Frame1 = new QGroupBox(QStringLiteral("データの選択"), this);
    ui::placeTwips(Frame1, 240, 1380, 6400, 1500);
    CheckKihon = new QCheckBox(QStringLiteral("基本データ"), Frame1);
    CheckSyokuin = new QCheckBox(QStringLiteral("職員データ"), Frame1);
    CheckKyuyo = new QCheckBox(QStringLiteral("給与データ"), Frame1);
    Label2 = label(Frame1, QStringLiteral("部門、配属、銀行に関するデータ"), 2000, 300, 4200, 300);
    Label3 = label(Frame1, QStringLiteral("職員に関するデータ"), 2000, 700, 4200, 300);
    Label4 = label(Frame1, QStringLiteral("給与に関するデータ"), 2000, 1100, 4200, 300);
    QCheckBox* boxes[] = {CheckKihon, CheckSyokuin, CheckKyuyo};
    for (int i = 0; i < 3; ++i) {
        ui::placeTwips(boxes[i], 240, 300 + i * 400, 1700, 300);
        boxes[i]->setChecked(true);
    }

    LabelFolder = label(this, QString(), 240, 3040, 1400, 300);
    txtFolder = new QLineEdit(this);
    ui::placeTwips(txtFolder, 1600, 3000, 3900, 360);
    CommandView = new QPushButton(QStringLiteral("参照"), this);
    ui::placeTwips(CommandView, 5600, 2980, 1040, 400);

    LabelHelp = label(this, QString(), 240, 3520, 6400, 360);
    LabelHelp->setObjectName(QStringLiteral("LabelHelp"));

    Frame2 = new QGroupBox(this);
    ui::placeTwips(Frame2, 2600, 3960, 4040, 900);
    CommandExec = new QPushButton(Frame2);
    CommandCan = new QPushButton(QStringLiteral("閉じる"), Frame2);
    ui::placeTwips(CommandExec, 160, 240, 1800, 500);
    ui::placeTwips(CommandCan, 2080, 240, 1800, 500);

    // Loading: the texts of the mode, the pictures and the folder to start from.
    setWindowTitle(restore ? QStringLiteral("データの復元") : QStringLiteral("データの控作成"));
    LabelFolder->setText(restore ? QStringLiteral("復元元ﾌｫﾙﾀﾞ") : QStringLiteral("保存先ﾌｫﾙﾀﾞ"));
    CommandExec->setText(restore ? QStringLiteral("復　元") : QStringLiteral("保　存"));
    LabelTop->setText(restore ? QStringLiteral("給与データを復元します") : QStringLiteral("給与データを保存します"));
    LabelHelp->setText(restore ? QStringLiteral("データの選択をして｢復元｣ﾎﾞﾀﾝを押してください．")
                               : QStringLiteral("データの選択をして｢保存｣ﾎﾞﾀﾝを押してください．"));
    if (!restore) {  // the hard disk goes left, the diskette right
        const int fd = PictureFD->x();
        PictureFD->move(PictureHD->x(), PictureFD->y());
        PictureHD->move(fd, PictureHD->y());
    }
    QString folder = InstallationSetting(BackupSettingsFile(), ProductTitle, QStringLiteral("Backup"), QStringLiteral("Folder"));
    if (folder.isEmpty() || !ExistFolder(folder))
        folder = MyDocumentsFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    txtFolder->setText(folder);
    CenterForm(this);

    connect(CommandView, &QPushButton::clicked, this, [this] { CommandView_Click(); });
    connect(CommandCan, &QPushButton::clicked, this, [this] { CommandCan_Click(); });
    connect(CommandExec, &QPushButton::clicked, this, [this] { BackupRun(*this, drive_, record_).run(mode_); });
}

void FormBackUp::CommandView_Click()
{
    const QString chosen = BrowseFolder(this, QStringLiteral("給与バックアップ先の参照"), txtFolder->text(), mode_ == 0);
    if (!chosen.isEmpty())
        txtFolder->setText(chosen);
}

void FormBackUp::CommandCan_Click()
{
    CloseForm(this);
}

void FormBackUp::closeEvent(QCloseEvent* e)
{
    if (mode_ == 0) {
        try {
            SaveFileSetting(BackupSettingsFile(), QStringLiteral("Backup"), QStringLiteral("Folder"), txtFolder->text());
        } catch (const SettingsError& err) {
            ShowMsg(QStringLiteral("保存先フォルダを記憶できませんでした。\r\n") + err.message());
        }
    }
    // By 閉じる or by the close box alike, the menu comes back beside the dialog, then the dialog goes.
    if (!FrameClosing()) ShowMenu();
    QWidget::closeEvent(e);
}

QString FormBackUp::folderText() const { return txtFolder->text(); }
void FormBackUp::setFolderText(const QString& text) { txtFolder->setText(text); }

bool FormBackUp::isChecked(int database) const
{
    const QCheckBox* boxes[] = {CheckKihon, CheckSyokuin, CheckKyuyo};
    return boxes[database]->isChecked();
}

void FormBackUp::setHelp(const QString& text) { LabelHelp->setText(text); }

void FormBackUp::setButtons(bool execEnabled, bool canEnabled)
{
    CommandExec->setEnabled(execEnabled);
    CommandCan->setEnabled(canEnabled);
}

}  // namespace pelkan::backup
