#pragma once
// Every window of the program opened in turn inside the real frame of a given client size, as
// the desk checks (fit, reach, colours, fonts, keyboard) look at them: each is shown as the
// program shows it (a screen in a sub-window, a dialog of its own over the frame), looked at,
// and closed again, the menu staying.
#include "frame_fixture.h"
#include "frame_forms.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace frame_test {

// Runs look on each page of every tab control of form.
inline void everyPage(QWidget* form, const std::function<void(const QString&)>& look) {
    look(QStringLiteral("first page"));
    for (QTabWidget* t : form->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            settle();
            look(t->tabText(i));
        }
    for (QTabBar* t : form->findChildren<QTabBar*>()) {
        if (qobject_cast<QTabWidget*>(t->parentWidget())) continue;
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            settle();
            look(t->tabText(i));
        }
    }
}

class EveryWindow : public Frame {
protected:
    // One window as the check meets it: its name, the form, the window that holds it (its
    // sub-window, or the dialog itself) and the room it has on the desk (the frame's view, or
    // the screen for a dialog of its own).
    struct Opened {
        QString name;
        QWidget* form;
        QWidget* window;
        QRect room;
        QPointer<QWidget> alive;
    };

    // The frame at client size over a month that every screen opens for (an attendance item, a
    // salary and a bonus line), questions answered No.
    void deskOf(QSize client) {
        settings(2024, 7);
        frame->showNormal();
        frame->setGeometry(QRect(QPoint(0, 0), client));
        settle();
        ASSERT_EQ(frame->size(), client);
        dbs().DbKyuyo.execute("UPDATE [勤怠登録テーブル] SET [勤怠項目名] = '出勤日数', [表示勤怠項目名] = '出勤日数', "
                              "[入力区分] = 1, [勤怠種別] = 7 WHERE [勤怠項目番号] = 1");
        for (const char* table : {"給与明細テーブル", "賞与明細テーブル"})
            dbs().DbKyuyo.execute(QStringLiteral("UPDATE [%1] SET [印刷明細項目名] = '本給', [表示明細項目名] = '本給', "
                                                 "[計算区分] = 1 WHERE [明細項目] = 1").arg(QString::fromUtf8(table)));
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbNo) : int(ui::vbOK);
        });
    }

    QRect frameView() { return QRect(area()->viewport()->mapTo(frame, QPoint(0, 0)), area()->viewport()->size()); }

    // Opens every window but the menu in turn (deskOf first), runs look on each that stays open
    // and closes it again; a window that closed on opening is told to closed with the messages
    // it gave. The number looked at.
    int eachWindow(const std::function<void(Opened&)>& look,
                   const std::function<void(const QString& name, const QStringList& messages)>& closed = {}) {
        int looked = 0;
        for (const auto& [name, make] : everyForm()) {
            SCOPED_TRACE(name.toStdString());
            if (name == QStringLiteral("frmMenu")) continue;  // open already
            QWidget* form = make();
            EXPECT_NE(form, nullptr);
            if (!form) continue;
            if (form->objectName().isEmpty()) form->setObjectName(name);
            Opened o{name, form, nullptr, {}, form};
            if (auto* d = qobject_cast<QDialog*>(form)) {
                // Its own window over the frame, as the screens open it.
                d->setParent(frame, d->windowFlags() | Qt::Dialog);
                d->setAttribute(Qt::WA_DeleteOnClose);
                d->show();
                o.window = d;
                o.room = QRect(QPoint(0, 0), frame->size());
            } else {
                QMdiSubWindow* sub = ShowInFrame(form);
                EXPECT_NE(sub, nullptr);
                if (!sub) continue;
                o.window = sub;
                o.room = frameView();
            }
            settle();
            if (!o.alive) {
                if (closed) closed(name, messages);
                messages.clear();
                continue;
            }
            look(o);
            ++looked;
            if (o.alive) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(o.window)) {
                    // Closing may ask; the hook says No, so a screen that asks to save is closed whole.
                    sub->setAttribute(Qt::WA_DeleteOnClose);
                    sub->close();
                } else {
                    o.window->close();
                }
                settle();
                if (o.alive) delete o.alive.data();
            }
            // A window's close may bring the menu or the hub back; only the menu stays.
            for (QMdiSubWindow* s : area()->subWindowList())
                if (s->widget() && s->widget()->objectName() != QStringLiteral("frmMenu")) delete s;
            settle();
            messages.clear();
        }
        return looked;
    }
};

}  // namespace frame_test
