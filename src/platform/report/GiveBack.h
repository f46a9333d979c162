#pragma once
// Once a document is gone (written, printed, its preview closed): the memory that its run and
// output left free in the heap, the texts measured for its pages and the pages cached by the
// database connections (the program's own and the parked ones) go back to the system, so that
// one document does not keep the program's size up until the next.

namespace report {

void giveBackMemory();

}  // namespace report
