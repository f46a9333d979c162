#pragma once
// The backup and restore dialog: which of the two it does is fixed by the mode it opens with
// (0 backup "データの控作成", 1 restore "データの復元").
#include "backup/BackupRecord.h"
#include "backup/BackupRun.h"
#include "backup/clsDrive.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelkan::backup {

// The installation's backup.ini (kept where its clerk can write): the 保存先ﾌｫﾙﾀﾞ is the installation's, never another
// installation's of the same user.
QString BackupSettingsFile();

class FormBackUp : public QWidget, private RunView {
    Q_OBJECT
public:
    explicit FormBackUp(int mode, QWidget* parent = nullptr);

    int mode() const { return mode_; }

    QGroupBox* Frame1;
    QCheckBox* CheckKihon;
    QCheckBox* CheckSyokuin;
    QCheckBox* CheckKyuyo;
    QLabel *Label2, *Label3, *Label4;
    QLabel* LabelFolder;
    QLineEdit* txtFolder;
    QPushButton* CommandView;
    QGroupBox* Frame2;
    QPushButton* CommandExec;
    QPushButton* CommandCan;
    QLabel* LabelTop;
    QLabel* LabelHelp;
    QLabel* PictureFD;
    QLabel* PictureHD;
    std::array<QLabel*, 3> Picture1{};

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString folderText() const override;
    void setFolderText(const QString& text) override;
    bool isChecked(int database) const override;
    void setHelp(const QString& text) override;
    void setButtons(bool execEnabled, bool canEnabled) override;

    void CommandView_Click();
    void CommandCan_Click();

    int mode_;
    clsDrive drive_;
    BackupRecord record_;
};

}  // namespace pelkan::backup
