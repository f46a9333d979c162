#pragma once
// Labels the pay input screens and the year-end input share: the white sunken labels of the shown
// employee and results, and the centred captions.
#include <QLabel>
#include <QString>
#include <QWidget>

namespace pelkan::monthly {

QLabel* SunkenLabel(QWidget* parent, double l, double t, double w, double h = 315);
QLabel* CaptionLabel(QWidget* parent, const QString& text, double l, double t, double w, double h = 315);

}  // namespace pelkan::monthly
