#include "transfer/forms/GinkoSaveModel.h"

#include "common/BankText.h"
#include "common/ClassDatetime.h"
#include "common/FileHelpers.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Paths.h"
#include "platform/text/Cp932.h"
#include "platform/text/HalfWidth.h"

#include <QHash>
#include <array>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace pelkan::transfer {

namespace {

const QString Section = u"deposit"_s;
// The consignor's values by key, in the order the close flow writes them.
const QString kDepositKeys[] = {u"account code"_s, u"account name"_s, u"bank code"_s,
                                u"subbank code"_s, u"classify"_s,     u"account no"_s};

QString kindTable(int syubetu) { return syubetu == KindBonus ? tables::Syoyo : tables::Getuji; }

// The values as stored, in key order, and whether any of them is set at all.
using StoredDeposit = std::array<QString, std::size(kDepositKeys)>;
bool readStored(const QString& file, StoredDeposit& out) {
    bool any = false;
    for (size_t i = 0; i < out.size(); ++i) {
        bool found = false;
        out[i] = GetFileSetting(file, Section, kDepositKeys[i], &found);
        any = any || found;
    }
    return any;
}

void writeStored(const QString& file, const StoredDeposit& values) {
    for (size_t i = 0; i < values.size(); ++i) SaveFileSetting(file, Section, kDepositKeys[i], values[i]);
}

// An installation without consignor values of its own takes over those of its program folder, or
// once those that earlier versions kept per user; they then leave the user's settings, so that no other installation
// of the same user takes them too. When the installation cannot keep them, they stay the user's.
StoredDeposit storedDeposit() {
    const QString file = DepositSettingsFile();
    StoredDeposit values;
    if (readStored(file, values)) return values;
    // Those an installation kept in its program folder stay there for its other clerks.
    const bool former = readStored(FormerInstallationSettingsFile(shell::fileNameOf(file)), values);
    if (!former && !readStored(settings::settingsFile(ProductTitle), values)) return values;
    try {
        writeStored(file, values);
        if (!former)
            for (const QString& key : kDepositKeys) DeleteSetting(ProductTitle, Section, key);
    } catch (const SettingsError&) {
        // Shown as they were; the next opening tries again.
    }
    return values;
}

}  // namespace

int ClassifyKind(const QString& stored) {
    bool ok = false;
    const int v = stored.trimmed().toInt(&ok);
    return ok && (v == 1 || v == 2 || v == 4) ? v : 0;
}

QString DepositSettingsFile() { return InstallationSettingsFile(u"deposit.ini"_s); }

DepositSettings LoadDepositSettings() {
    const StoredDeposit v = storedDeposit();
    DepositSettings d;
    d.itakuCode = v[0].trimmed();
    d.itakuName = v[1].trimmed();
    d.bankCode = v[2].trimmed();
    d.branchCode = v[3].trimmed();
    d.kouzaKind = ClassifyKind(v[4]);
    d.kouzaNo = v[5].trimmed();
    return d;
}

void SaveDepositSettings(const DepositSettings& d) {
    writeStored(DepositSettingsFile(), {d.itakuCode, d.itakuName, d.bankCode, d.branchCode,
                                        d.kouzaKind ? QString::number(d.kouzaKind) : QString(), d.kouzaNo});
}

QString LastAccessPath() {
    // The program folder is no place for the user's files; the documents folder stands in.
    const QString path = InstallationSetting(DepositSettingsFile(), ProductTitle, Section, u"LastAccess"_s);
    return path.isEmpty() ? MyDocumentsFolder() + u"/"_s : path;
}

void SaveLastAccessPath(const QString& path) { SaveFileSetting(DepositSettingsFile(), Section, u"LastAccess"_s, path); }

QString KindCaption(int syubetu) {
    return u"　　　"_s + (syubetu == KindBonus ? u"【賞与振込】"_s : u"【給与振込】"_s);
}

QString FurikomiDateText(const QDate& date) {
    return date.isValid() ? u"%1月%2日"_s.arg(date.month()).arg(date.day()) : QString();
}

QDate ReadFurikomiDate(const QString& text, int year) {
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (t.isEmpty()) return {};
    static const QRegularExpression monthDay(u"^(\\d{1,2})\\s*(?:月\\s*(\\d{1,2})\\s*日?|[/.-]\\s*(\\d{1,2}))$"_s);
    const QRegularExpressionMatch m = monthDay.match(t);
    if (m.hasMatch()) {
        const QString day = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        return QDate(year, m.captured(1).toInt(), day.toInt());
    }
    qint32 ymd = 0;
    if (!DatetimeObj().ParseDate(t, ymd)) return {};
    return QDate(ymd / 10000, ymd / 100 % 100, ymd % 100);
}

qint64 CountNotTransferable(jet::Database& kyuyo, jet::Database& syokuin, int syubetu, int month) {
    QHash<qint32, QVariant> codes;
    jet::Recordset k = syokuin.openRecordset(
        u"SELECT [職員ID], [%1] AS [支給] FROM [%2]"_s.arg(syubetu == KindBonus ? u"賞与支給"_s : u"給与支給"_s,
                                                         tables::KeisanKubun),
        jet::RecordsetType::Snapshot);
    for (; !k.eof(); k.moveNext()) {
        const qint32 id = qint32(k[u"職員ID"_s].toLongLong());
        if (!codes.contains(id)) codes.insert(id, k[u"支給"_s].value());
    }
    qint64 n = 0;
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT [職員ID] FROM [%1] WHERE [計算月] = ? AND [振込支給額] <= 0"_s.arg(kindTable(syubetu)),
        jet::RecordsetType::Snapshot, {month});
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant code = codes.value(qint32(rs[u"職員ID"_s].toLongLong()));
        // 0 is cash; a missing row or an empty code counts for nothing.
        if (code.isValid() && !code.isNull() && code.toLongLong() != 0) ++n;
    }
    return n;
}

SaveTotals TotalsOf(const TransferMonth& month, jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon) {
    const qint64 refused = MakeDataRecords(month.rows, ReadBankRows(kihon), ReadStaffRows(syokuin)).refused.size();
    return {month.count(), month.total(), CountNotTransferable(kyuyo, syokuin, month.kind, month.month) + refused};
}

QString CheckTyped(InputField field, const QString& text) {
    if (field == InputField::ItakuMei) {
        const BankText name = ToBankText(text);
        if (!name.ok())
            return BankTextRefusal(u"委託者名"_s, name.refused) + u"．\r\nカナ・英字・数字で入力してください．"_s;
        // The header holds 40 of the banks' characters: a name that becomes longer (full-width
        // kana with their marks made bytes of their own) would be cut there.
        return name.text.size() <= ItakuMeiLength ? QString() : u"委託者名は半角４０文字までで入力してください．"_s;
    }
    const QString caption = field == InputField::ItakuCode   ? u"委託者コード"_s
                            : field == InputField::GinkoCode ? u"取引銀行コード"_s
                            : field == InputField::SitenCode ? u"取引支店コード"_s
                            : field == InputField::KozaNo    ? u"口座番号"_s
                                                             : QString();
    const QString t = field == InputField::ItakuCode ? text.trimmed() : text;
    if (caption.isEmpty() || IsDigits(t, t.size())) return {};
    return caption + u"は数字で入力してください．"_s;
}

QString KeptItakuName(const QString& typed) {
    const BankText name = ToBankText(typed);
    return name.ok() ? name.text : typed;
}

QString KeptTyped(InputField field, const QString& typed) {
    if (field == InputField::ItakuMei) return KeptItakuName(typed);
    if (field == InputField::None || field == InputField::FurikomiDate) return typed;
    const QString digits = text::narrowAscii(typed);
    return CheckTyped(field, digits).isEmpty() ? digits : typed;
}

InputCheck CheckInput(const DepositSettings& d, const QString& dateText, int year) {
    const auto typed = [](InputField f, const QString& text) { return InputCheck{CheckTyped(f, text), f}; };
    if (d.itakuCode.trimmed().isEmpty()) return {u"委託者コードを入力してください．"_s, InputField::ItakuCode};
    for (const InputCheck& c : {typed(InputField::ItakuCode, d.itakuCode), typed(InputField::ItakuMei, d.itakuName)})
        if (!c.message.isEmpty()) return c;
    if (d.bankCode.size() != 4) return {u"取引銀行コードは４桁で入力してください．"_s, InputField::GinkoCode};
    if (InputCheck c = typed(InputField::GinkoCode, d.bankCode); !c.message.isEmpty()) return c;
    if (d.branchCode.size() != 3) return {u"取引支店コードは３桁で入力してください．"_s, InputField::SitenCode};
    if (InputCheck c = typed(InputField::SitenCode, d.branchCode); !c.message.isEmpty()) return c;
    if (d.kouzaKind == 0) return {u"預金種別を選択してください．"_s, InputField::None};
    if (d.kouzaNo.size() != 7) return {u"口座番号は７桁で入力してください．"_s, InputField::KozaNo};
    if (InputCheck c = typed(InputField::KozaNo, d.kouzaNo); !c.message.isEmpty()) return c;
    if (!ReadFurikomiDate(dateText, year).isValid()) return {u"振込日は日付ではありません．"_s, InputField::FurikomiDate};
    return {};
}

namespace {

// A step that failed to read or write a file is offered again until it works or is given up.
template <class Step>
bool retrying(Step step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const text::TextFileError& e) {
            if (ui::MsgBox(e.message(), ui::MsgButtons::RetryCancel, ui::MsgIcon::Critical, u"エラー情報"_s) != ui::vbRetry)
                return false;
        }
    }
}

}  // namespace

bool RunOk(SaveView& view, int syubetu, int year, jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon) {
    const DepositSettings d = view.deposit();
    const QString dateText = view.dateText();
    const InputCheck check = CheckInput(d, dateText, year);
    if (!check.message.isEmpty()) {
        ui::MsgBox(check.message, ui::MsgButtons::OKOnly, ui::MsgIcon::None, u"設定エラー"_s);
        if (check.focus != InputField::None) view.setFocusTo(check.focus);
        return false;
    }
    view.setMessage(MsgSaving);
    const std::optional<QString> chosen = view.chooseFile(LastAccessPath());
    // Nothing is being saved once the user turned back.
    if (!chosen || chosen->trimmed().isEmpty()) {
        view.setMessage(MsgPrompt);
        return false;
    }
    const QString path = *chosen;
    view.setBusy(true);
    view.setMessage(MsgBuilding);
    const QDate date = ReadFurikomiDate(dateText, year);
    TransferFile file;
    bool built = false;
    try {
        // One reading of the month: the totals shown and the file's trailer both come from it.
        const TransferMonth month = ReadTransferMonth(kyuyo, syubetu, date.month());
        view.showTotals(TotalsOf(month, kyuyo, syokuin, kihon));
        built = retrying([&] { file = MakeFurikomiData(syubetu, d, date, month, syokuin, kihon); });
    } catch (const TransferError& e) {
        view.setBusy(false);
        // Nothing is being saved any more: the line asks again once the clerk has read why.
        view.setMessage(MsgPrompt);
        for (const auto& [title, text] : e.boxes()) ui::MsgBox(text, ui::MsgButtons::OKOnly, ui::MsgIcon::None, title);
        return false;
    } catch (const jet::JetError&) {
        view.setBusy(false);
        view.setMessage(MsgAbend);
        return false;
    }
    // Asked once the file can be made: a month that is refused never puts the old file in question.
    if (built && ExistFile(path)) {
        view.setBusy(false);
        if (ui::MsgBox(MsgOverwrite, ui::MsgButtons::YesNo, ui::MsgIcon::Exclamation, u"保存の警告"_s, 1) != ui::vbYes) {
            view.setMessage(MsgPrompt);
            return false;
        }
        view.setBusy(true);
    }
    if (!built || !retrying([&] { WriteFurikomiFile(path, file); })) {
        view.setBusy(false);
        view.setMessage(MsgPrompt);
        return false;
    }
    try {
        SaveLastAccessPath(path);
    } catch (const SettingsError&) {
        // Only the next proposal is lost; the file itself is written.
    }
    view.setMessage(MsgDone);
    view.setBusy(false);
    if (!file.findings.isEmpty())
        ui::MsgBox(MsgNamesCut + u"\r\n\r\n"_s + FindingsText(file.findings, ginkoLogPath()), ui::MsgButtons::OKOnly,
                   ui::MsgIcon::Information, u"銀行振込データ作成"_s);
    return true;
}

}  // namespace pelkan::transfer
