#pragma once
// A run's progress as its rules tell it, recorded: each stage, each line naming what is in hand,
// each step and the finish; `goOn` answers each step (empty: always go on).
#include "platform/Progress.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace pelkan::test {

class RecordedProgress : public Progress {
public:
    QStringList stages, details;
    std::vector<std::pair<qint64, qint64>> steps;  // done, total
    int finished = 0;
    std::function<bool(qint64 done, qint64 total)> goOn;

    void setStage(const QString& what, qint64 total) override {
        stages << what;
        total_ = total;
    }
    void setDetail(const QString& detail) override { details << detail; }
    bool step(qint64 done, qint64 total) override {
        total_ = total;
        steps.emplace_back(done, total);
        return !goOn || goOn(done, total);
    }
    qint64 total() const override { return total_; }
    void finish() override { ++finished; }

private:
    qint64 total_ = 0;
};

}  // namespace pelkan::test
