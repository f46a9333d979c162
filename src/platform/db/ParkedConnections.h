#pragma once
// The connections that closed databases leave parked for a quick reopen.

namespace jet {

// Gives the page caches of the parked connections back (they keep their prepared statements and
// stay valid; the next use reads the pages again).
void releaseParkedMemory();

}  // namespace jet
