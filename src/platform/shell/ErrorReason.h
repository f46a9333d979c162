#pragma once
// Why a file operation failed, as the clerk can act on it, in Japanese (the system's own words
// are English).
#include <QString>

namespace pelkan::shell {

QString errorReason(int error);

}  // namespace pelkan::shell
