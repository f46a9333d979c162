#pragma once
// Pieces the pay input screens share (the monthly and the bonus one): the white sunken labels
// of the shown employee and results, the centred captions, and the main menu brought back
// beside a screen that closes.
#include "common/NameList.h"
#include "monthly/KyuyoScreen.h"

#include <QLabel>
#include <QListWidget>

namespace pelkan::monthly {

QLabel* SunkenLabel(QWidget* parent, double l, double t, double w, double h = 315);
QLabel* CaptionLabel(QWidget* parent, const QString& text, double l, double t, double w, double h = 315);
// The one main menu shown again in the frame (ShowMenu).
void ShowMenuBeside(QWidget* screen);
// Closes the window that holds screen (CloseForm).
void CloseScreenWindow(QWidget* screen);

}  // namespace pelkan::monthly
