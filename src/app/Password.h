#pragma once
// The start-up code check of the password window, without the window.
#include "app/IniFile.h"
#include "common/SharedSettings.h"

#include <QString>
#include <optional>

namespace pelkan::app {

// The text of the code box as a number: optional sign, digits, one decimal point, spaces
// around; nothing when it is no number (an empty box included).
std::optional<double> PasswordNumber(const QString& text);

// The slots of the configuration file, first usable match wins: sets PassLevel to its level. A
// slot with a hash (the run's hashes when none are given) matches the code it was made from.
bool CheckPassword(double number, SharedSettings& s, const PassCodeHashes& hashes);
bool CheckPassword(double number, SharedSettings& s);

// The whole check of a typed text: the master code first (level 0), then the slots.
// True when the code opens the program, PassLevel then set; false leaves it unchanged.
bool CheckStartCode(const QString& typed, SharedSettings& s, const PassCodeHashes& hashes);
bool CheckStartCode(const QString& typed, SharedSettings& s);

}  // namespace pelkan::app
