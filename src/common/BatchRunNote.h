#pragma once
// A batch run (一括登録) notes in the payroll data folder that it is running and how far it has
// stored; the note goes when the run has told its end. A note left behind is a run cut off (the
// program killed, the power gone): the next opening of the batch's dialog says so. The running
// program holds a lock on its note, so a run going on at another workstation is no cut-off run.
#include <QString>

namespace pelkan {

class BatchRunNote {
public:
    BatchRunNote() = default;
    ~BatchRunNote();  // the note goes: the run has ended and said so
    BatchRunNote(const BatchRunNote&) = delete;
    BatchRunNote& operator=(const BatchRunNote&) = delete;

    // Notes the run of `kind` ("給与" or "賞与") over the month `what` names, of total employees.
    // Where the folder takes no note the run goes on without one.
    void begin(const QString& folder, const QString& kind, const QString& what, int total);
    // The employees stored so far, forced onto the disk before the next is done; the note is
    // replaced whole, never rewritten in place.
    void stored(int done);
    void end();

private:
    bool write();  // false when the folder took no note
    int fd_ = -1;
    QString path_, kind_, what_;
    int total_ = 0, done_ = 0;
};

// What the note of a cut-off run of `kind` in folder says (empty when there is none, or when its
// run is still going); the note is removed once read, so the clerk is told once.
QString TakeCutOffRun(const QString& folder, const QString& kind);

}  // namespace pelkan
