#pragma once
// The registration screens: the hub, the business settings editor, the department, assignment
// and bank masters and the bank rename dialog, each in its own file.
#include "masters/FrmGinko.h"
#include "masters/FrmGinkoConvert.h"
#include "masters/FrmHaizoku.h"
#include "masters/FrmJigyosyo.h"
#include "masters/FrmKakusyu.h"
#include "masters/FrmSyozoku.h"
#include "masters/MasterGridForm.h"
#include "platform/report/ReportPreview.h"

#include <QString>

class QWidget;

namespace pelkan::masters {

// Registers every screen of this folder with the form registry; the hub is the form that the
// menu's button "各種登録" opens.
void registerForms();

// Opens a registered form inside the frame (OpenForm); w is the screen that asks.
QWidget* showFormBeside(QWidget* w, const QString& formName);
// Closes w, or the MDI sub-window that holds it (CloseForm).
void closeForm(QWidget* w);

}  // namespace pelkan::masters
