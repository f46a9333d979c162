#include "items/FormSyoKeisan.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/RecordHelpers.h"
#include "common/TableNames.h"
#include "items/ItemTables.h"
#include "platform/db/Convert.h"
#include "platform/settings/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::items {

namespace {

const QString& kTable = tables::SyoyoKeisan;

QVariant* valueOf(SyoyoData& d, int kind, int number) {
    if (kind == 1 && number >= 1 && number <= 5) return &d.SyoyoKijun[number - 1];
    if (kind == 2 && number >= 1 && number <= 2) return &d.SyoyoKeisan[number - 1];
    if (kind == 3 && number >= 1 && number <= 2) return &d.SyoyoKakeritu[number - 1];
    return nullptr;
}

const char* sectionOf(int kind) { return kind == 1 ? "Kijun" : kind == 2 ? "Keisan" : "Kakeritu"; }

bool ExistSyoyoSetting(qint32 kind, qint16 number) {
    return !jet::isNull(dbs().DbKyuyo.scalar(u"SELECT [種類] FROM [%1] WHERE [種類] = ? AND [番号] = ?"_s.arg(tables::SyoyoKeisan),
                                             {kind, number}));
}

void write(int kind, int number, const QVariant& v) {
    jet::Database& db = dbs().DbKyuyo;
    if (ExistSyoyoSetting(kind, qint16(number)))
        db.execute(u"UPDATE [%1] SET [内容] = ? WHERE [種類] = ? AND [番号] = ?"_s.arg(tables::SyoyoKeisan), {v, kind, number});
    else
        db.execute(u"INSERT INTO [%1] ([種類], [番号], [内容]) VALUES (?, ?, ?)"_s.arg(tables::SyoyoKeisan), {kind, number, v});
}

}  // namespace

SyoyoData& syoyoData() {
    static SyoyoData d;
    return d;
}

void GetSyoyoData() {
    SyoyoData& d = syoyoData();
    d = SyoyoData();
    for (int kind = 1; kind <= 3; ++kind)
        for (int n = 1; n <= (kind == 1 ? 5 : 2); ++n) *valueOf(d, kind, n) = QString();
    if (!ExistDaoTable(kTable)) {
        for (int kind = 1; kind <= 3; ++kind)
            for (int n = 1; n <= (kind == 1 ? 5 : 2); ++n)
                *valueOf(d, kind, n) = GetSetting(ProductTitle, QString::fromLatin1(sectionOf(kind)), QString::number(n)).trimmed();
        return;
    }
    jet::Recordset rs = dbs().DbKyuyo.openRecordset(u"SELECT [種類], [番号], [内容] FROM [%1] ORDER BY [種類], [番号]"_s.arg(tables::SyoyoKeisan),
                                                    jet::RecordsetType::Snapshot);
    // The kind and number are whole; the value an item number or a multiplier, to four places.
    const auto whole = [](const std::optional<Currency>& c) -> std::optional<int> {
        if (!c || c->raw() % Currency::kScale != 0 || *c < Currency::fromYen(-1000) || *c > Currency::fromYen(1000))
            return std::nullopt;
        return int(c->toYen(Rounding::TowardZero));
    };
    for (; !rs.eof(); rs.moveNext()) {
        const std::optional<int> kind = whole(currencyOf(rs.value(0))), number = whole(currencyOf(rs.value(1)));
        const std::optional<Currency> value = currencyOf(rs.value(2));
        if (!kind || !number || !value || *value < Currency()) continue;
        if (QVariant* slot = valueOf(d, *kind, *number)) *slot = DoubleColumnValue(*value);
    }
}

bool SaveSyoyoSetting(const SyoyoChoice& c, QString* why) {
    try {
        if (!ExistDaoTable(kTable)) {
            for (int k = 0; k < 5; ++k)
                if (c.kijun[k]) SaveSetting(ProductTitle, u"Kijun"_s, QString::number(k + 1), QString::number(*c.kijun[k]));
            for (int k = 0; k < 2; ++k)
                if (c.keisan[k]) SaveSetting(ProductTitle, u"Keisan"_s, QString::number(k + 1), QString::number(*c.keisan[k]));
            for (int k = 0; k < 2; ++k) SaveSetting(ProductTitle, u"Kakeritu"_s, QString::number(k + 1), c.kakeritu[k]);
            return true;
        }
        jet::Transaction tr(dbs().DbKyuyo);
        for (int k = 0; k < 5; ++k)
            if (c.kijun[k]) write(1, k + 1, *c.kijun[k]);
        for (int k = 0; k < 2; ++k)
            if (c.keisan[k]) write(2, k + 1, *c.keisan[k]);
        for (int k = 0; k < 2; ++k) write(3, k + 1, DoubleColumnValue(readAmount(c.kakeritu[k]).value_or(Currency::fromYen(-1))));
        tr.commit();
    } catch (const jet::JetError& e) {
        if (why) *why = u"賞与基準額・計算式を保存できませんでした．\n"_s + e.text();
        return false;
    } catch (const SettingsError& e) {
        if (why) *why = u"賞与基準額・計算式を保存できませんでした．\n"_s + e.message();
        return false;
    }
    return true;
}

FormSyoKeisan::FormSyoKeisan(QWidget* parent) : QDialog(parent) {
    setObjectName(u"FormSyoKeisan"_s);
    setWindowTitle(u"賞与基準額・計算式の登録"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* f1 = new QGroupBox(u"算定基準額"_s);
    auto* l1 = new QHBoxLayout(f1);
    LabelKijun = new QLabel;
    l1->addWidget(LabelKijun);
    l1->addWidget(new QLabel(u"＝"_s));
    for (int i = 0; i < 5; ++i) {
        if (i) l1->addWidget(new QLabel(u"＋"_s));
        ComboKijun[i] = new QComboBox;
        l1->addWidget(ComboKijun[i]);
    }
    auto* f2 = new QGroupBox(u"計算式１"_s);
    auto* l2 = new QHBoxLayout(f2);
    LabelKeisan1 = new QLabel;
    ComboKeisan1 = new QComboBox;
    TextKeisan1 = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelKeisan1, new QLabel(u"＝"_s), ComboKeisan1, new QLabel(u"×"_s),
                                                      new QLabel(u"算定率"_s), new QLabel(u"×"_s), TextKeisan1})
        l2->addWidget(w);
    auto* f3 = new QGroupBox(u"計算式２"_s);
    auto* l3 = new QHBoxLayout(f3);
    LabelKeisan2 = new QLabel;
    ComboKeisan2 = new QComboBox;
    TextKeisan2 = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelKeisan2, new QLabel(u"＝"_s), ComboKeisan2, new QLabel(u"×"_s), TextKeisan2})
        l3->addWidget(w);
    Command1 = new QPushButton(u"閉じる"_s);
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(f1);
    top->addWidget(f2);
    top->addWidget(f3);
    top->addWidget(Command1, 0, Qt::AlignRight);

    CenterForm(this);
    if (QWidget* editor = layoutEditor()) editor->setEnabled(false);
    // Each step on its own: the dialog opens with what can be read.
    const auto step = [](auto&& f) {
        try {
            f();
        } catch (const jet::JetError&) {
        }
    };
    step([this] { FillSyoyoCombos(); });
    step([this] { ShowSyoyoLabels(); });
    step([] { GetSyoyoData(); });
    SelectSyoyoCombos();
    const auto text = [](const QVariant& v) {
        const std::optional<Currency> c = v.typeId() == QMetaType::Double ? currencyOf(v) : std::nullopt;
        return c ? DecimalText(*c) : v.toString();
    };
    TextKeisan1->setText(text(syoyoData().SyoyoKakeritu[0]));
    TextKeisan2->setText(text(syoyoData().SyoyoKakeritu[1]));
}

QWidget* FormSyoKeisan::layoutEditor() const {
    // An open window only: a closed editor may still wait for its deletion.
    for (QWidget* w : QApplication::allWidgets())
        if (w != this && w->isVisible() && w->objectName().toLower().contains(u"frmkyuyomeisai"_s)) return w;
    return nullptr;
}

void FormSyoKeisan::FillSyoyoCombos() {
    std::array<QComboBox*, 7> all{ComboKijun[0], ComboKijun[1], ComboKijun[2], ComboKijun[3], ComboKijun[4], ComboKeisan1, ComboKeisan2};
    for (QComboBox* c : all) {
        c->clear();
        c->addItem(u"なし"_s, 0);
    }
    jet::Recordset rs = dbs().DbKyuyo.openRecordset(
        u"SELECT [給与登録項目番号], [給与登録項目名] FROM [%1] WHERE [給与登録項目番号] <= 20 ORDER BY [給与登録項目番号]"_s.arg(tables::KyuyoToroku),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant name = rs.value(1);
        if (jet::isNull(name) || name.toString().trimmed().isEmpty()) continue;
        for (QComboBox* c : all) c->addItem(name.toString(), rs.value(0).toInt());
    }
    for (QComboBox* c : all) c->setCurrentIndex(-1);
}

void FormSyoKeisan::ShowSyoyoLabels() {
    jet::Database& db = dbs().DbKyuyo;
    jet::Recordset k = db.openRecordset(u"SELECT [印刷明細項目名] FROM [%1] WHERE [計算区分] = 1 ORDER BY [明細項目]"_s.arg(tables::SyoyoMeisai),
                                        jet::RecordsetType::Snapshot);
    if (!k.eof()) LabelKijun->setText(jet::isNull(k.value(0)) ? QString() : k.value(0).toString());
    jet::Recordset f = db.openRecordset(
        u"SELECT [印刷明細項目名] FROM [%1] WHERE [計算区分] = 90 AND [明細項目] <= 20 ORDER BY [明細項目]"_s.arg(tables::SyoyoMeisai),
        jet::RecordsetType::Snapshot);
    for (QLabel* l : {LabelKeisan1, LabelKeisan2}) {
        if (f.eof()) break;
        l->setText(jet::isNull(f.value(0)) ? QString() : f.value(0).toString());
        f.moveNext();
    }
}

void FormSyoKeisan::SelectSyoyoCombos() {
    const SyoyoData& d = syoyoData();
    const auto select = [](QComboBox* c, const QVariant& v) {
        const double want = readNumber(v.toString()).value_or(0.0);
        for (int i = 1; i < c->count(); ++i)
            if (c->itemData(i).toDouble() == want) {
                c->setCurrentIndex(i);
                return;
            }
    };
    for (int i = 0; i < 5; ++i) select(ComboKijun[i], d.SyoyoKijun[i]);
    select(ComboKeisan1, d.SyoyoKeisan[0]);
    select(ComboKeisan2, d.SyoyoKeisan[1]);
}

bool FormSyoKeisan::SaveAndRelease() {
    if (saved_) return true;
    SyoyoChoice c;
    const auto chosen = [](QComboBox* b) { return b->currentIndex() >= 0 ? std::optional<int>(b->currentData().toInt()) : std::nullopt; };
    for (int i = 0; i < 5; ++i) c.kijun[i] = chosen(ComboKijun[i]);
    c.keisan = {chosen(ComboKeisan1), chosen(ComboKeisan2)};
    c.kakeritu = {TextKeisan1->text(), TextKeisan2->text()};
    QString why;
    if (!SaveSyoyoSetting(c, &why)) {
        ShowMsg(why);  // the dialog stays open, nothing typed is lost
        return false;
    }
    saved_ = true;
    if (QWidget* editor = layoutEditor()) editor->setEnabled(true);
    return true;
}

void FormSyoKeisan::closeEvent(QCloseEvent* event) {
    if (!SaveAndRelease()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FormSyoKeisan::done(int r) {
    // Esc ends the dialog as the close button does.
    if (SaveAndRelease()) QDialog::done(r);
}

}  // namespace pelkan::items
