#pragma once
// Control arrays: controls of one kind under one name, reached by index (TxtSikyu[3]), whose
// events arrive with the index of the control that raised them. Indexes need not be dense.
#include <QKeyEvent>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace pelkan::ui {

class ControlArrayBase : public QObject {
    Q_OBJECT
public:
    explicit ControlArrayBase(QObject* parent = nullptr) : QObject(parent) {}

    int count() const { return int(widgets_.size()); }
    QList<int> indexes() const { return widgets_.keys(); }
    bool contains(int index) const { return widgets_.contains(index); }
    int lbound() const;  // lowest index; -1 when empty
    int ubound() const;  // highest index; -1 when empty
    int indexOf(const QObject* control) const;  // -1 when it is no member

Q_SIGNALS:
    void clicked(int index);    // buttons, check and option boxes; a combo box item picked
    void changed(int index);    // text of a text or combo box changed
    // Entered and left by the one rule of entry (EntrySelection.h).
    void gotFocus(int index);
    void lostFocus(int index);
    // A key pressed in a member; set *discard to swallow it.
    void keyPress(int index, QKeyEvent* event, bool* discard);

protected:
    void addWidget(int index, QWidget* w);
    QWidget* widgetAt(int index) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMap<int, QPointer<QWidget>> widgets_;
    bool listening_ = false;
};

template <class W>
class ControlArray : public ControlArrayBase {
public:
    using ControlArrayBase::ControlArrayBase;

    void add(int index, W* w) { addWidget(index, w); }

    // The member at index; a missing member is an error, as a wrong index is in the forms.
    W* operator[](int index) const {
        QWidget* w = widgetAt(index);
        if (!w) throw std::out_of_range("control array element does not exist");
        return static_cast<W*>(w);
    }
    W* value(int index) const { return static_cast<W*>(widgetAt(index)); }  // nullptr when missing

    QList<W*> members() const {  // in index order
        QList<W*> out;
        for (int i : indexes()) out << static_cast<W*>(widgetAt(i));
        return out;
    }
};

}  // namespace pelkan::ui
