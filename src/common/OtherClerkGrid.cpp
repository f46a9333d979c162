/*
 * Hooks a Yes/No question into a grid model's row check and builds the row name that the question
 * shows. The model keeps the lambda; when it is called with a row, it picks the wording, gets the
 * name from rowName and returns true only for Yes.
 */
#include "common/OtherClerkGrid.h"

#include "common/LoadedRow.h"
#include "common/MsgBox.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Types.h"

using namespace Qt::StringLiterals;

namespace pelkan {

void AskOtherClerkOnRows(ui::RecordsetTableModel& model, OtherClerkRowName rowName) {
    model.setOtherClerkAsk([rowName = std::move(rowName)](const ui::OtherClerkRow& r) {
        // Deleting is tested first, so a row that is both being deleted and gone gets the Delete
        // wording.
        const OtherClerkRowWrite write = r.deleting ? OtherClerkRowWrite::Delete
                                         : r.gone() ? OtherClerkRowWrite::SaveOverGone
                                                    : OtherClerkRowWrite::Save;
        return AskYesNo(OtherClerkRowQuestion(rowName(r), write)) == ui::vbYes;
    });
}

QString OtherClerkRowLabel(const QString& where, const ui::OtherClerkRow& row, const QStringList& formats) {
    QStringList shown;
    for (int c = 0; c < 2 && c < row.shown.size(); ++c) {
        const QVariant v = row.shown[c];
        // A Null column is dropped with its separator: 1 and Null give 「1」.
        if (jet::isNull(v)) continue;
        shown << jet::fn::format(v, formats.value(c)).toString();
    }
    return where + u"の「"_s + shown.join(u"　"_s) + u"」"_s;
}

}  // namespace pelkan
