/*
 * Walks the boxes of a dialog as a user fills them: each try is entered, the box left and the
 * dialog run, then the text shown, the messages told and the value used are compared with the try.
 * The tries come from builders here, one of which reuses the hard texts of the screens' own entry
 * check. The caller's messages list carries what the dialog said and is emptied between steps, so
 * each check sees only its own step's words. Outcomes go to the listing shared through walked(),
 * and a last check fails on a typable box that no row covers.
 */
#include "support/EntryCheckDialogs.h"

namespace pelkan::test::entry {

// Types one character more than fits and expects the box to keep the rest. With a limit of 11
// bytes and a two-byte c, width is 2, so 6 characters are typed and 5 stay: the division drops the
// odd byte. Without used, the run must use the text just as shown.
std::vector<Try> overLimit(int limit, ui::LengthUnit unit, QChar c, const QString& caption,
                           const std::function<QString(const QString&)>& used) {
    const int width = unit == ui::LengthUnit::Cp932Bytes ? ui::TextLength(QString(c), unit) : 1;
    const QString taken(limit / width, c);
    return {{QString(limit / width + 1, c), false, taken, used ? used(taken) : taken, ui::TooLongMessage(caption, limit, unit)}};
}

// Turns the hard texts into tries by asking b.takes what the dialog makes of each: a value means
// kept, nullopt means refused.
std::vector<Try> hardTextTries(const DialogBox& b) {
    Box box;
    box.caption = b.caption;
    box.typedNames = b.names;
    box.kind = Box::Kind::Text;
    box.bytes = b.limit;
    box.unit = b.unit;
    const std::optional<Taken> good = b.takes(b.good);
    std::vector<Try> tries;
    for (const Probe& p : hardTextProbes(box)) {
        Try t{b.pastedAfter + p.typed};
        t.pasted = true;
        t.way = p.way;
        if (p.stopped) {
            // The paste takes nothing, so the good text that checkDialogBox enters beforehand must
            // still be shown and used.
            t.stopped = true;
            t.shown = good ? good->shown : b.good;
            t.used = good ? good->used : QString();
            t.told = p.warned;
        } else if (const std::optional<Taken> taken = b.takes(b.pastedAfter + p.shown)) {
            t.shown = taken->shown;
            t.used = taken->used;
        } else {
            // A refused text is expected as the box shows it, not as pasted: "A\tB" stays on the
            // screen as "AB", after pastedAfter.
            t.refused = true;
            t.shown = b.pastedAfter + p.shown;
        }
        tries.push_back(t);
    }
    return tries;
}

// Both "A\tB" and the text with line breaks show "AB", which is listed once, at index 5 of 7. The
// order matters, as searchFinds hands the index to filed.
QStringList keptHardTexts() {
    QStringList kept;
    for (const HardText& h : hardTexts())
        if (!h.refused && !kept.contains(h.shown)) kept << h.shown;
    return kept;
}

// Models a search that refuses no text: one that is neither good nor a kept hard text is taken and
// finds an empty result. The arguments are captured by copy, so the function may outlive them.
std::function<std::optional<Taken>(const QString&)> searchFinds(const QString& good, const QString& goodFound,
                                                                const std::function<QString(int)>& filed) {
    return [good, goodFound, filed](const QString& s) -> std::optional<Taken> {
        if (s == good) return Taken{s, goodFound};
        const qsizetype i = keptHardTexts().indexOf(s);
        return Taken{s, i >= 0 ? filed(int(i)) : QString()};
    };
}

namespace {

// Enters the box by a click and selects its text, so that what comes next replaces it.
void enterBox(const DialogBox& b) {
    if (b.box->isVisible()) {
        // Keys select the text only where the click did not already do so.
        if (!clickInto(b.box, false))
            selectByKeys(b.box);
    } else {
        b.box->setFocus();
        settle();
        b.box->selectAll();
    }
}

void enterAndLeave(const DialogBox& b, const Try& t) {
    enterBox(b);
    if (t.pasted)
        pasteKeys(b.box, t.typed, t.way);
    else
        typeKeys(b.box, t.typed);
    leaveNoted(b.screen, b.leave);
    settle();
}

QString howEntered(const Try& t) {
    return shortText(t.typed) + (t.pasted ? QStringLiteral(" pasted by ") + pasteName(t.way) : QString());
}

}  // namespace

void typeAndLeave(const DialogBox& b, const QString& text) { enterAndLeave(b, Try{text}); }

void checkDialogBox(const DialogBox& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption).toStdString());
    ASSERT_NE(b.box, nullptr);
    QStringList outcomes;
    for (const Try& t : b.tries) {
        SCOPED_TRACE(t.typed.toStdString());
        // Taken before the try, so a refused run can be shown to have used nothing new.
        const std::optional<QString> before = b.used();
        messages.clear();
        if (t.stopped) {
            // The box holds its good text; the paste takes nothing of what is refused.
            typeAndLeave(b, b.good);
            EXPECT_EQ(b.box->text(), t.shown);
            // Drops whatever entering the good text said, leaving only the words of the paste and
            // of leaving the box.
            messages.clear();
            enterBox(b);
            pasteKeys(b.box, t.typed, t.way);
            EXPECT_EQ(b.box->text(), t.shown) << "taken at the paste";
            leaveNoted(b.screen, b.leave);
            settle();
        } else {
            enterAndLeave(b, t);
        }
        if (t.refused) {
            const QString kept = t.shown.isEmpty() ? t.typed : t.shown;
            // A box may refuse as it is left or only at the run; both pass, but the focus and
            // selection are checked only in the first case.
            const bool atLeaving = !messages.isEmpty();
            QString path;
            if (atLeaving) {
                // The message closed and the window activated again: the focus stays in the
                // refused box, its text selected for the correction.
                EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
                messages.clear();
                // Giving the focus back must not tell the refusal a second time.
                windowActivatedAgain();
                EXPECT_TRUE(messages.isEmpty()) << "the window's activation said: " << messages.join(u'|').toStdString();
                path = focusName();
                EXPECT_TRUE(b.box->hasFocus()) << "the refused box lost the focus to " << path.toStdString();
                EXPECT_EQ(b.box->selectedText(), b.box->text()) << "the refused text is not selected";
                messages.clear();
            }
            EXPECT_EQ(b.box->text(), kept);
            b.run();
            settle();
            // The assertion ends the whole walk of this box, so its later tries and its line in
            // the listing are skipped.
            ASSERT_FALSE(messages.isEmpty()) << "run over a refused box without a word";
            EXPECT_TRUE(messages.first().contains(b.caption)) << messages.first().toStdString();
            EXPECT_EQ(b.box->text(), kept) << "the typed text was not kept";
            const std::optional<QString> after = b.used();
            // Either no run took place, or the value used is still the one from before the try.
            EXPECT_TRUE(!after || after == before) << "used: " << after->toStdString();
            messages.clear();
            // The correction must pass without a word, which also leaves the box free of the
            // refused text for the next try.
            typeAndLeave(b, b.good);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            outcomes << howEntered(t) + (atLeaving ? QStringLiteral(" refused on leaving (focus %1)").arg(path)
                                                        : QStringLiteral(" refused at the run"));
        } else {
            EXPECT_EQ(messages, t.told.isEmpty() ? QStringList() : QStringList{t.told}) << messages.join(u'|').toStdString();
            EXPECT_EQ(b.box->text(), t.shown);
            messages.clear();
            b.run();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the run said: " << messages.join(u'|').toStdString();
            const std::optional<QString> after = b.used();
            // Must stop here when nothing was run, as the next line dereferences after.
            ASSERT_TRUE(after.has_value()) << "nothing run";
            EXPECT_EQ(*after, t.used) << "used: " << after->toStdString();
            outcomes << howEntered(t) + (t.stopped ? QStringLiteral(" refused: ") + t.told
                                                   : QStringLiteral(" → ") + shortText(t.shown) + QStringLiteral(" → ") +
                                                         shortText(t.used));
        }
    }
    walked() << b.screen + QStringLiteral("\t") + b.caption + QStringLiteral("\t") + outcomes.join(QStringLiteral("; "));
}

void expectEveryBoxWalked(QWidget* screen, const std::vector<DialogBox>& boxes) {
    ASSERT_NE(screen, nullptr);
    QStringList missed;
    for (QWidget* w : typableBoxes(screen)) {
        bool walkedBox = false;
        // Boxes are matched by pointer, so a row built for another instance of the dialog does not
        // count.
        for (const DialogBox& b : boxes) walkedBox = walkedBox || b.box == w;
        if (!walkedBox) missed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    EXPECT_TRUE(missed.isEmpty()) << screen->objectName().toStdString() << " has boxes no row walks: "
                                  << missed.join(u',').toStdString();
    // A dialog without rows still gets its line, so the listing shows it was met.
    if (boxes.empty()) walked() << screen->objectName() + QStringLiteral("\t(no box to type into)");
}

}  // namespace pelkan::test::entry
