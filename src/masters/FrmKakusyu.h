#pragma once
// The registrations hub: the form that the menu's button "各種登録" opens.
#include <QDate>
#include <QPushButton>
#include <QWidget>
#include <array>

namespace pelkan::masters {

class FrmKakusyu : public QWidget {
    Q_OBJECT
public:
    explicit FrmKakusyu(QWidget* parent = nullptr);
    // The form a button opens: group 1..3 (CmdTou1..3) and index, by layout number and year.
    static QString targetForm(int group, int index, qint16 siyouBango, const QDate& syoriDate);

    std::array<QPushButton*, 4> CmdTou1{};
    std::array<QPushButton*, 2> CmdTou2{};
    std::array<QPushButton*, 1> CmdTou3{};
    QPushButton* CmdEnd = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void open(int group, int index);
    bool leaving_ = false;
    bool watching_ = false;
};

}  // namespace pelkan::masters
