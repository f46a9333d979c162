#include "platform/ui/TypedLength.h"

#include "platform/text/Cp932.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <utility>

namespace pelkan::ui {

namespace {

constexpr int kQtLimit = 32767;  // Qt's own limit, left where it cuts nothing the program writes
const char* const kCaptionProperty = "pelkanBoxCaption";
const char* const kCaptionLabelProperty = "pelkanBoxCaptionLabel";

std::function<void(const QString&)>& teller() {
    static std::function<void(const QString&)> t;
    return t;
}

bool isControl(char32_t c) {
    return QChar::category(c) == QChar::Other_Control || c == 0x2028 || c == 0x2029;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A comma the program writes between digit groups: after a digit, before exactly three.
bool isGroupComma(const QString& t, qsizetype i) {
    if (t[i] != u',' || i == 0 || !isDigit(t[i - 1]))
        return false;
    for (qsizetype k = i + 1; k <= i + 3; ++k)
        if (k >= t.size() || !isDigit(t[k])) return false;
    return i + 4 >= t.size() || !isDigit(t[i + 4]);
}

QString fullWidthDigits(int n) {
    QString s = QString::number(n);
    for (QChar& c : s) c = QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

class TypedTextGuard : public QValidator {
public:
    explicit TypedTextGuard(QLineEdit* box) : QValidator(box), box_(box), inner_(box->validator()), last_(box->text()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
        // Taking out a control character rewrites the text, which Qt takes for unmodified.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (std::exchange(cleaned_, false)) box_->setModified(true);
        });
    }
    int length = 0;
    LengthUnit unit = LengthUnit::Characters;

    State validate(QString& input, int& pos) const override {
        // The program's own writes reset the box's modified state before they are checked.
        if (box_->isModified() && !userEdit(input, pos))
            return Invalid;
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override {
        if (inner_) inner_->fixup(input);
    }

private:
    // The rule on what the user's edit put into the box; false when it is refused.
    bool userEdit(QString& input, int& pos) const {
        // The part the edit inserted: what lies between the text's unchanged start and end.
        qsizetype head = 0;
        const qsizetype most = std::min(input.size(), last_.size());
        while (head < most && input[head] == last_[head]) ++head;
        qsizetype tail = 0;
        while (tail < most - head && input[input.size() - 1 - tail] == last_[last_.size() - 1 - tail]) ++tail;
        // Never between the halves of a pair.
        if (head > 0 && input[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;
        const qsizetype end = input.size() - tail;

        QString kept;
        int newPos = pos;
        for (qsizetype i = head; i < end; ++i) {
            const QChar c = input[i];
            char32_t u = c.unicode();
            if (c.isHighSurrogate() && i + 1 < end && input[i + 1].isLowSurrogate())
                u = QChar::surrogateToUcs4(c, input[i + 1]);
            const int units = u > 0xFFFF ? 2 : 1;
            if (isControl(u)) {
                if (i < pos) newPos -= units;
            } else {
                if (u > 0xFFFF || text::charByteWidth(u) == 0) {
                    // A password's character is not shown, not even in a refusal.
                    tell(box_->echoMode() == QLineEdit::Normal
                             ? UnusableCharacterMessage(BoxCaption(box_), u)
                             : BoxCaption(box_) + QStringLiteral("に使えない文字があります．"));
                    return false;
                }
                kept += QStringView(input).mid(i, units);
            }
            i += units - 1;
        }
        if (kept.size() != end - head) {
            input = input.left(head) + kept + input.mid(end);
            pos = std::clamp(newPos, int(head), int(input.size()));
            cleaned_ = true;
        }
        if (length > 0) {
            const int n = TextLength(input, unit);
            if (n > length && n > TextLength(last_, unit)) {
                tell(TooLongMessage(BoxCaption(box_), length, unit));
                cleaned_ = false;
                return false;
            }
        }
        return true;
    }

    // Told once the edit is undone, from the event loop: a box shown inside the line edit's own
    // change would run its events with the refused text still in the box.
    void tell(const QString& message) const {
        if (!pending_.isEmpty()) return;
        pending_ = message;
        QTimer::singleShot(0, this, [this] {
            const QString m = std::exchange(pending_, QString());
            if (teller()) teller()(m);
            else MsgBox(m);
        });
    }

    QLineEdit* box_;
    QPointer<const QValidator> inner_;
    QString last_;  // the text before the change being checked
    mutable bool cleaned_ = false;
    mutable QString pending_;
};

TypedTextGuard* guardOf(const QLineEdit* box) {
    return box ? const_cast<TypedTextGuard*>(dynamic_cast<const TypedTextGuard*>(box->validator())) : nullptr;
}

TypedTextGuard* ensureGuard(QLineEdit* box) {
    if (TypedTextGuard* g = guardOf(box)) return g;
    auto* g = new TypedTextGuard(box);
    // Qt's own limit cuts what the program writes and splits a pair: it becomes the rule's.
    if (box->maxLength() < kQtLimit) {
        g->length = box->maxLength();
        box->setMaxLength(kQtLimit);
    }
    box->setValidator(g);
    return g;
}

// Guards every line edit as it is first made ready to show; not a spin box's own edit (the spin
// box validates it), nor the boxes of Qt's file dialog (a path is the file system's to judge).
class GuardEveryBox : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(o); box && !qobject_cast<QAbstractSpinBox*>(box->parentWidget()) &&
                                                          !qobject_cast<QFileDialog*>(box->window()))
                GuardTypedText(box);
        return false;
    }
};

void startWithTheApplication() { qApp->installEventFilter(new GuardEveryBox(qApp)); }

QString cleanCaption(QString t) {
    t.remove(u'&');
    t = t.trimmed();
    while (t.endsWith(u'：') || t.endsWith(u':')) t.chop(1);
    return t;
}

// The window a widget belongs to: inside the frame its sub-window, else its top-level window.
const QWidget* ownWindow(const QWidget* w) {
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p)) return p;
    return w->window();
}

// The labels that may name a box: those of its own window, never those of another form of the
// frame (a dialog standing over its screen), of the frame, or of a window opened from the form.
QList<const QLabel*> ownLabels(const QWidget* box) {
    const QWidget* own = ownWindow(box);
    QList<const QLabel*> labels;
    for (const QLabel* l : own->findChildren<QLabel*>())
        if (ownWindow(l) == own) labels << l;
    return labels;
}

// The label beside the box in its window: the nearest left of it on its line, else the nearest
// above it.
QString labelBeside(const QWidget* box) {
    const QWidget* window = box->window();
    const QRect r(box->mapTo(window, QPoint(0, 0)), box->size());
    const QLabel* left = nullptr;
    const QLabel* above = nullptr;
    int leftEdge = INT_MIN, aboveEdge = INT_MIN;
    for (const QLabel* l : ownLabels(box)) {
        if (!l->isVisibleTo(window) || cleanCaption(l->text()).isEmpty() || l->text().size() > 40) continue;
        const QRect lr(l->mapTo(window, QPoint(0, 0)), l->size());
        if (lr.right() <= r.left() + 2 && lr.top() <= r.center().y() && lr.bottom() >= r.center().y()) {
            if (lr.right() > leftEdge) leftEdge = lr.right(), left = l;
        } else if (lr.bottom() <= r.top() + 2 && lr.left() < r.right() && lr.right() > r.left()) {
            if (lr.bottom() > aboveEdge) aboveEdge = lr.bottom(), above = l;
        }
    }
    if (left && (!above || r.left() - leftEdge < 200)) return cleanCaption(left->text());
    return above ? cleanCaption(above->text()) : QString();
}

// A grid's cell editor is named by its column (or, in a grid of rows by item, its row).
QString cellCaption(const QWidget* box) {
    for (const QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(w);
        if (!view) continue;
        const QModelIndex at = view->currentIndex();
        if (!at.isValid() || !view->model()) return {};
        // A header that only numbers its section names nothing; one spaced out to its column's
        // width ("所　　属　　名") is named as it reads.
        const auto header = [view](int section, Qt::Orientation o) {
            return view->model()->headerData(section, o).toString().remove(QChar(0x3000)).simplified();
        };
        QString h = header(at.column(), Qt::Horizontal);
        if (h.isEmpty() || h == QString::number(at.column() + 1))
            h = header(at.row(), Qt::Vertical);
        return h == QString::number(at.row() + 1) ? QString() : h;
    }
    return {};
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startWithTheApplication)

int TextLength(const QString& text, LengthUnit unit) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(c, text[++i]);
        switch (unit) {
        case LengthUnit::Characters: ++n; break;
        case LengthUnit::Cp932Bytes: n += std::max(1, text::charByteWidth(u)); break;
        case LengthUnit::AmountCharacters: n += isGroupComma(text, i) ? 0 : 1; break;
        }
    }
    return n;
}

void GuardTypedText(QLineEdit* box) {
    if (box) ensureGuard(box);
}

void SetTypedMaxLength(QLineEdit* box, int length, LengthUnit unit) {
    box->setMaxLength(kQtLimit);
    TypedTextGuard* g = ensureGuard(box);
    g->length = length;
    g->unit = unit;
}

int TypedMaxLength(const QLineEdit* box) {
    if (const auto* g = guardOf(box)) return g->length;
    return box->maxLength() < kQtLimit ? box->maxLength() : 0;
}

LengthUnit TypedLengthUnit(const QLineEdit* box) {
    const auto* g = guardOf(box);
    return g ? g->unit : LengthUnit::Characters;
}

void SetBoxCaption(QWidget* box, const QString& caption) { box->setProperty(kCaptionProperty, caption); }

void SetBoxCaption(QWidget* box, const QLabel* label) {
    box->setProperty(kCaptionLabelProperty, QVariant::fromValue(QPointer<QObject>(const_cast<QLabel*>(label))));
}

QString BoxCaption(const QLineEdit* box) {
    const QWidget* named = qobject_cast<const QComboBox*>(box->parentWidget()) ? box->parentWidget() : box;
    if (const QVariant c = named->property(kCaptionProperty); c.isValid()) return c.toString();
    if (const auto* l = qobject_cast<const QLabel*>(named->property(kCaptionLabelProperty).value<QPointer<QObject>>().data()))
        return cleanCaption(l->text());
    for (const QLabel* l : ownLabels(named))
        if (l->buddy() == named) return cleanCaption(l->text());
    if (QString c = cellCaption(box); !c.isEmpty()) return c;
    if (QString c = labelBeside(named); !c.isEmpty()) return c;
    return named->objectName();
}

QString UnusableCharacterMessage(const QString& caption, char32_t character) {
    return caption + QStringLiteral("に使えない文字(U+%1)があります．")
                         .arg(QString::number(quint32(character), 16).toUpper().rightJustified(4, u'0'));
}

QString TooLongMessage(const QString& caption, int length, LengthUnit unit) {
    return caption + (unit == LengthUnit::Cp932Bytes ? QStringLiteral("は半角") : QStringLiteral("は")) +
           fullWidthDigits(length) + QStringLiteral("文字までです．");
}

void SetTypedTextTeller(std::function<void(const QString&)> t) { teller() = std::move(t); }

}  // namespace pelkan::ui
