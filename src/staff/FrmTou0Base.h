#pragma once
// 職員登録: the employee registration screen, one view for every year version. A thin view over
// SyokuinRecord: it gathers the controls into a record, shows a record, and asks the user before
// anything is saved or dropped. What differs by year comes from the version's StaffProfile; each
// version is a small class with the version's form name.
#include "staff/StaffProfile.h"
#include "common/RecordBindingView.h"
#include "staff/SyokuinRecord.h"

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTimer;

namespace pelkan::staff {

class FrmTou0Base : public QWidget {
    Q_OBJECT
public:
    // formName: the version's thin class names it.
    FrmTou0Base(StaffProfile profile, const QString& formName, QWidget* parent = nullptr);
    ~FrmTou0Base() override;

    const StaffProfile& profile() const { return profile_; }

    // Operations of the screen, public so that tests and other screens can drive them.
    void LockNavigation(bool flag);
    void LoadSyozokuList();
    void LoadHaizokuList();
    void LoadGinkoList();
    void LoadSikyuList();
    void FillNameList();
    void LoadSyokuin();
    void InitSyokuin();
    bool SaveSyokuin();  // false when refused or failed; the user has been told why
    void TxtIdLeft();    // the new-or-existing decision
    bool CheckSameName();
    void KeyFuncClick(int index);
    bool changed() const;
    // The screen's ControlsSignature without the excepted controls, the birth date in the form
    // it shows once left; LoadedSignature holds it as last loaded, saved or cleared.
    QString signature() const;
    void timerTick();
    SyokuinRecord recordFromControls() const;
    void showRecord(const SyokuinRecord& r);

    bool SinkiMode = false;
    QString LoadedSignature;
    // The employee's rows as loaded (or last saved), for the save to see another clerk's change.
    SyokuinRows LoadedRows;
    // The stored employee whose rows LoadedRows are; 0 while none is on show. A save of a stored
    // number other than this one is refused: the screen would write what it never loaded.
    qint32 LoadedId = 0;
    bool IdTyped = false;  // the number box was typed into since it was last left
    bool MyoujiChanged = false, NamaeChanged = false;
    bool LoadCompleted = false;
    bool KanaSearch = false;
    QList<const QWidget*> ExceptControls;

    QLabel* LabelMode;
    QLabel* Bid;
    QComboBox *Syozokumei, *Haizokumei;
    QLineEdit* TxtKana;
    QListWidget* NameList;
    QLineEdit* Touroku;
    QLineEdit *TxtId, *Myouji, *Namae, *Furigana, *Yuubinno, *Jusyo1, *Jusyo2, *Birthday, *Telno;
    QRadioButton *Otoko, *Onna;
    // The tab strip; its pages stay in one fixed order among the screen's children, so that the
    // change snapshot does not depend on the page shown (a stacked widget reorders them).
    QTabBar* SSTab1;
    std::array<QWidget*, 5> SSTab1Pages;
    // 基本
    QComboBox *Syozoku, *Haizoku, *ComboKamoku, *Ginkou;
    QLineEdit *SyugyoYear, *TaisyokuYear, *Kouzano;
    QPushButton* CmdBankSelect;
    QRadioButton *FutuYokin, *TouzaYokin;
    // 本人区分: 該当 / 非該当 pairs
    QRadioButton *miseinen, *NoMiseinen, *Rourei, *Norourei, *Kinrou, *NoKinrou, *Saigai, *NoSaigai;
    QRadioButton *Gaikoku, *Nogaikoku, *TokuKaFu, *NoTokuKaFu, *KaFufu, *NoKaFufu;
    std::array<QRadioButton*, 2> syougai;
    QRadioButton* NoSyougai;
    // 家族区分
    std::array<QRadioButton*, 4> Haiguu;
    std::array<QLineEdit*, 8> Fuyou;
    // 計算区分
    std::array<QRadioButton*, 4> Zaisyoku;
    QRadioButton *Zangyo, *NoZangyo, *Gekyu, *Nikyu, *Jikyu, *Nenpou, *Kouran, *Oturan, *TaZei;
    QRadioButton *Koyou, *Kourei, *SaiKoyou, *NoKoyou, *Iryou, *NoIryou, *Nenkin, *NoNenkin, *Kaigo, *NoKaigo;
    QRadioButton *KGenkin, *KFurikomi, *SGenkin, *SFurikomi, *NoSyoyo;
    QComboBox *CmbKyuSikyu, *CmbSyoyoSikyu;
    // 勤務区分
    QRadioButton *Jokin, *HiJokin, *Syokutaku, *Syukin, *Jukin;
    std::array<QPushButton*, 12> KeyFunc{};  // the version's keyCount buttons; the rest null
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rule's entries and leaves of the screen's boxes.
    void entered(QWidget* w);
    void left(QWidget* w);
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QLineEdit* boundBox(const char* name) const;  // a box with its field's entry rules
    QHBoxLayout* searchRow();
    QGroupBox* nameListFrame();
    QGridLayout* headerFields();
    void addPages(QVBoxLayout* right);
    QWidget* kihonPage();
    QWidget* honinPage();
    QWidget* kazokuPage();
    QWidget* keisanPage();
    QWidget* kinmuPage();
    QFrame* keyStrip();
    void connectHandlers();
    void limitToColumns();
    bool saveQuestion();  // false when a save the user asked for did not succeed
    bool storeBeforeKey();  // the older form's own save before a key; true when nothing to store
    void offerSaveOnLeave();
    void clearScreen();
    void forgetShown();  // the record boxes cleared, and nobody taken as loaded
    void showMode(bool sinki);
    void pickSelected();
    void moveTo(int row);
    void deleteSelected();
    void filterChanged();
    int askYesNo(const QString& line1, const QString& line2);
    void leaveDate(QLineEdit* box, const QString& caption);
    void leaveFuyou(int index);
    QList<QWidget*> pickers() const;

    StaffProfile profile_;
    binding::FormBinder<SyokuinRecord> binder_;
    bool asking_ = false;
};


}  // namespace pelkan::staff
