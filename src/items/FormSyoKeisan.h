#pragma once
// The bonus base and formula settings: nine values in T_賞与計算 (the per-user settings before
// that table existed), the shared values the bonus screens read, and the dialog that edits them.
#include <QDialog>
#include <QVariant>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelkan::items {

// The shared values: a number (from the table), a text (from the settings) or the empty text.
struct SyoyoData {
    std::array<QVariant, 5> SyoyoKijun;     // base items 1-5
    std::array<QVariant, 2> SyoyoKeisan;    // the items of formula 1 and 2
    std::array<QVariant, 2> SyoyoKakeritu;  // the multipliers of formula 1 and 2
};
SyoyoData& syoyoData();
// Loads the nine settings into syoyoData().
void GetSyoyoData();

// What the dialog writes: a chosen item (0 for "なし"; none: the stored value stays) and the
// multiplier boxes as typed.
struct SyoyoChoice {
    std::array<std::optional<int>, 5> kijun;
    std::array<std::optional<int>, 2> keisan;
    std::array<QString, 2> kakeritu;
};
// All settings or none (one transaction); false with the reason in why.
bool SaveSyoyoSetting(const SyoyoChoice& choice, QString* why);

class FormSyoKeisan : public QDialog {
    Q_OBJECT
public:
    explicit FormSyoKeisan(QWidget* parent = nullptr);

    QLabel* LabelKijun;
    QLabel* LabelKeisan1;
    QLabel* LabelKeisan2;
    std::array<QComboBox*, 5> ComboKijun{};
    QComboBox* ComboKeisan1;
    QComboBox* ComboKeisan2;
    QLineEdit* TextKeisan1;
    QLineEdit* TextKeisan2;
    QPushButton* Command1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;

private:
    void FillSyoyoCombos();
    void ShowSyoyoLabels();
    void SelectSyoyoCombos();
    bool SaveAndRelease();
    QWidget* layoutEditor() const;
    bool saved_ = false;
};

}  // namespace pelkan::items

// The bonus screens read the settings through these names.
namespace pelkan {
using items::GetSyoyoData;
using items::SyoyoData;
using items::syoyoData;
}  // namespace pelkan
