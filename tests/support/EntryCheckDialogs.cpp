#include "support/EntryCheckDialogs.h"

namespace pelkan::test::entry {

std::vector<Try> overLimit(int limit, ui::LengthUnit unit, QChar c, const QString& caption,
                           const std::function<QString(const QString&)>& used) {
    const int width = unit == ui::LengthUnit::Cp932Bytes ? ui::TextLength(QString(c), unit) : 1;
    const QString taken(limit / width, c);
    return {{QString(limit / width + 1, c), false, taken, used ? used(taken) : taken, ui::TooLongMessage(caption, limit, unit)}};
}

void typeAndLeave(const DialogBox& b, const QString& text) {
    if (b.box->isVisible()) {
        if (!clickInto(b.box, false))
            selectByKeys(b.box);
    } else {
        b.box->setFocus();
        settle();
        b.box->selectAll();
    }
    typeKeys(b.box, text);
    leaveNoted(b.screen, b.leave);
    settle();
}

void checkDialogBox(const DialogBox& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption).toStdString());
    ASSERT_NE(b.box, nullptr);
    QStringList outcomes;
    for (const Try& t : b.tries) {
        SCOPED_TRACE(t.typed.toStdString());
        const std::optional<QString> before = b.used();
        messages.clear();
        typeAndLeave(b, t.typed);
        if (t.refused) {
            const QString kept = t.shown.isEmpty() ? t.typed : t.shown;
            const bool atLeaving = !messages.isEmpty();
            QString path;
            if (atLeaving) {
                // The message closed and the window activated again: the focus stays in the
                // refused box, its text selected for the correction.
                EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
                messages.clear();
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
            ASSERT_FALSE(messages.isEmpty()) << "run over a refused box without a word";
            EXPECT_TRUE(messages.first().contains(b.caption)) << messages.first().toStdString();
            EXPECT_EQ(b.box->text(), kept) << "the typed text was not kept";
            const std::optional<QString> after = b.used();
            EXPECT_TRUE(!after || after == before) << "used: " << after->toStdString();
            messages.clear();
            typeAndLeave(b, b.good);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            outcomes << shortText(t.typed) + (atLeaving ? QStringLiteral(" refused on leaving (focus %1)").arg(path)
                                                        : QStringLiteral(" refused at the run"));
        } else {
            EXPECT_EQ(messages, t.told.isEmpty() ? QStringList() : QStringList{t.told}) << messages.join(u'|').toStdString();
            EXPECT_EQ(b.box->text(), t.shown);
            messages.clear();
            b.run();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the run said: " << messages.join(u'|').toStdString();
            const std::optional<QString> after = b.used();
            ASSERT_TRUE(after.has_value()) << "nothing run";
            EXPECT_EQ(*after, t.used);
            outcomes << shortText(t.typed) + QStringLiteral(" → ") + shortText(t.shown) + QStringLiteral(" → ") +
                            shortText(t.used);
        }
    }
    walked() << b.screen + QStringLiteral("\t") + b.caption + QStringLiteral("\t") + outcomes.join(QStringLiteral("; "));
}

void expectEveryBoxWalked(QWidget* screen, const std::vector<DialogBox>& boxes) {
    ASSERT_NE(screen, nullptr);
    QStringList missed;
    for (QWidget* w : typableBoxes(screen)) {
        bool walkedBox = false;
        for (const DialogBox& b : boxes) walkedBox = walkedBox || b.box == w;
        if (!walkedBox) missed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    EXPECT_TRUE(missed.isEmpty()) << screen->objectName().toStdString() << " has boxes no row walks: "
                                  << missed.join(u',').toStdString();
    if (boxes.empty()) walked() << screen->objectName() + QStringLiteral("\t(no box to type into)");
}

}  // namespace pelkan::test::entry
