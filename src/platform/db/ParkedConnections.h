#pragma once
// The connections that closed databases leave parked for a quick reopen.

namespace jet {

// Gives back the pages that the connections opened by this thread keep in their caches, the
// parked ones included (their prepared statements stay, and the next read fetches its pages
// again); pages a transaction has changed stay. Connections of other threads are left alone:
// each is used by the thread that opened it only.
void releaseCacheMemory();

// The bytes the engine holds for itself (page caches, statements): a run's own heap is what the
// process holds beyond them.
long long engineMemoryInUse();

}  // namespace jet
