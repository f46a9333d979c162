#pragma once
// The message boxes a test meets, recorded in order and answered without being shown: a fixture
// derives from it (or holds one), calls recordBoxes() in its set-up and stopBoxes() in its
// tear-down, and reads `boxes`.
#include "platform/ui/MessageBox.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

namespace pelkan::test {

struct RecordedBoxes {
    QList<ui::MsgBoxRequest> boxes;
    // Answers by a piece of the text, looked at first.
    QList<std::pair<QString, int>> answers;
    // Then the answer to a box that has it among its own answers (Yes to a question, Cancel to
    // an OK/Cancel box when set so; 0: none) ...
    int answer = ui::vbYes;
    // ... and to any other box, its first answer unless the test says otherwise.
    std::function<int(const ui::MsgBoxRequest&)> otherwise = [](const ui::MsgBoxRequest& r) {
        return ui::buttonAnswers(r.buttons).first();
    };

    RecordedBoxes() = default;
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;
    // A test that stops on a failed assertion leaves no hook behind that points here.
    ~RecordedBoxes() {
        if (recording) stopBoxes();
    }

    void recordBoxes() {
        recording = true;
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            boxes << r;
            return answerTo(r);
        });
    }
    void stopBoxes() {
        recording = false;
        ui::setMsgBoxHook({});
    }

    // The answer the recorded clerk gives to r.
    int answerTo(const ui::MsgBoxRequest& r) const {
        for (const auto& [piece, a] : answers)
            if (r.text.contains(piece)) return a;
        if (ui::buttonAnswers(r.buttons).contains(answer)) return answer;
        return otherwise(r);
    }
    // The box's default button pressed, for `otherwise`.
    static int defaultButton(const ui::MsgBoxRequest& r) { return ui::buttonAnswers(r.buttons).at(r.defaultButton - 1); }

    QStringList boxTexts() const {
        QStringList l;
        for (const auto& b : boxes) l << b.text;
        return l;
    }
    QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }

private:
    bool recording = false;
};

}  // namespace pelkan::test
