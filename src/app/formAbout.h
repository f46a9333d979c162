#pragma once
// The passive progress window "メッセージ". It exists once; reaching it by its
// name loads it and shows it (centred) at once. Callers unload it when done.
#include <QWidget>

class QFrame;
class QLabel;

namespace pelkan::app {

struct ProgressWindowAccess;

class formAbout : public QWidget {
    Q_OBJECT
public:
    static formAbout& instance();
    static bool isLoaded();
    static void unload();

    QLabel* LabelMsg = nullptr;
    QFrame* Line1[2] = {nullptr, nullptr};

private:
    friend struct ProgressWindowAccess;
    formAbout();
    ~formAbout() override;
    void reset();
};

}  // namespace pelkan::app
