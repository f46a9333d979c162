#pragma once
// The start-up password window: a four-digit code opens the main menu and fixes the run's
// access level; cancel ends the program.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelkan::app {

class frmStart : public QWidget {
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);

    QLineEdit* PassWord = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Cancel = nullptr;

    // Shows the window as a child of the frame (bringing the frame up), centred, the code box
    // focused.
    static frmStart* showInFrame();

Q_SIGNALS:
    void cancelled();  // the program is to end
    void accepted();   // the menu was opened and the window is closing

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdOK_Click();
    bool done_ = false;
};

// Opens the main menu as a child window of the frame, when a menu is registered; while no
// business name is registered it then says, once, to register the business first.
void ShowMainMenu();
inline QString RegisterJigyosyoFirstMessage() {
    return QStringLiteral("事業所が登録されていません．\r\n先に［各種登録］→［事業所の登録］で事業所を登録して下さい．");
}

}  // namespace pelkan::app
