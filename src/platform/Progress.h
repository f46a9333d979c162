#pragma once
// The progress of a long run as its rules see it, without windows: the stage of the work with
// its whole, a line naming what is in hand, and steps, any of which may be answered "stop".
// The progress window (ui::RunProgress) implements it, and tests record a run through it; a
// run given none goes on quietly.
#include <QString>

namespace pelkan {

class Progress {
public:
    virtual ~Progress() = default;

    // A new stage of the run with its own whole (0 while not known); its count starts at 0.
    virtual void setStage(const QString& what, qint64 total) = 0;
    // Who or what is in hand ("山田　太郎"); empty names none.
    virtual void setDetail(const QString& detail) = 0;
    // `done` of `total` are through (the whole may grow as the work finds more); false once a
    // stop has been asked for: the run stops at its next safe point.
    virtual bool step(qint64 done, qint64 total) = 0;
    // The whole of the stage in hand.
    virtual qint64 total() const = 0;
    // The same within the stage's whole.
    bool step(qint64 done) { return step(done, total()); }
    // The run is over: what shows it goes before the run's result is told.
    virtual void finish() {}
};

// A step of a run whose progress may be absent: true to go on.
inline bool stepOn(Progress* progress, qint64 done, qint64 total) {
    return !progress || progress->step(done, total);
}

}  // namespace pelkan
