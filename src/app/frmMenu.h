#pragma once
// The main menu: five groups of buttons and quit. Decisions come from MenuModel; this class
// only lays the buttons out and carries them out.
#include "app/MenuModel.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QLabel;

namespace pelkan::app {

class frmMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmMenu(QWidget* parent = nullptr);

    QList<QPushButton*> cmdtou, cmdkyu, cmdsyo, CmdNen, cmdhos;
    QPushButton* cmdEnd = nullptr;
    QLabel* lblKyuyo = nullptr;
    QList<QLabel*> headings;

    // Kept for the whole run, as the menu object outlives its window.
    static bool NenchoExec;
    static QString LastYearFolder;

    void Form_Activate();      // the CmdNen(6) rule; the monthly close calls it again
    void ShowLastYearButton();
    void hideLastYearButton();
    void click(MenuGroup group, int index);
    // The keyboard focus into the menu, when the frame is active with the menu on top and the
    // focus outside it (nowhere, or in a window gone meanwhile).
    void takeKeyboardFocus();

protected:
    bool event(QEvent* e) override;

private:
    void load();
    // Makes sure the tax tables of the processing year of the data open now exist.
    void installYearTables();
    void perform(const MenuAction& a);
    void openForm(const QString& name, bool closesMenu);
    void closeMenu();
    void dataSwitchClick();
    void DisableCloseButtons();
    void RestoreCloseButtons();
};

// Makes "frmMenu" known to the form registry (the password window opens it by name).
void registerFrmMenu();

}  // namespace pelkan::app
