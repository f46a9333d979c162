#pragma once
// The passive progress window of long batch work ("メッセージダイアログ"). It exists once;
// reaching it by its name loads it, and a loaded window is shown (centred) at once, so writing a
// label is enough to make it appear. Callers pump events after writing and unload when done.
#include <QWidget>

class QLabel;

namespace pelkan::app {

struct ProgressWindowAccess;

class FrmMessage : public QWidget {
    Q_OBJECT
public:
    static FrmMessage& instance();  // loads the window when it is closed
    static bool isLoaded();
    static void unload();

    QLabel* LblMsg = nullptr;
    QLabel* LblMsg1 = nullptr;  // hidden until a caller shows it

private:
    friend struct ProgressWindowAccess;
    FrmMessage();
    ~FrmMessage() override;
    void reset();
};

}  // namespace pelkan::app
