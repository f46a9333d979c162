#pragma once
// Pieces the pay input screens share (the monthly and the bonus one): the white sunken labels
// of the shown employee and results, the centred captions, the employee list filled from its
// entries, and the main menu brought back beside a screen that closes.
#include "monthly/KyuyoScreen.h"

#include <QLabel>
#include <QListWidget>

namespace pelkan::monthly {

QLabel* SunkenLabel(QWidget* parent, double l, double t, double w, double h = 315);
QLabel* CaptionLabel(QWidget* parent, const QString& text, double l, double t, double w, double h = 315);
// The list's entries, each with its employee number as item data; no selection signal is sent.
void FillNameListWidget(QListWidget* list, const QList<NameEntry>& names);
// The one main menu shown again in the frame (ShowMenu).
void ShowMenuBeside(QWidget* screen);
// Closes the window that holds screen (CloseForm).
void CloseScreenWindow(QWidget* screen);

}  // namespace pelkan::monthly
