#include "platform/ui/TypedLength.h"

#include "platform/text/Cp932.h"

#include <QValidator>

namespace pelkan::ui {

namespace {

class TypedLengthValidator : public QValidator {
public:
    TypedLengthValidator(QLineEdit* box, int length, LengthUnit unit)
        : QValidator(box), box_(box), length_(length), unit_(unit), last_(TextLength(box->text(), unit)) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = TextLength(t, unit_); });
    }
    int length() const { return length_; }
    LengthUnit unit() const { return unit_; }
    State validate(QString& input, int&) const override {
        // The program's own writes reset the box's modified state before they are checked.
        if (!box_->isModified())
            return Acceptable;
        const int n = TextLength(input, unit_);
        return n <= length_ || n <= last_ ? Acceptable : Invalid;
    }

private:
    QLineEdit* box_;
    int length_;
    LengthUnit unit_;
    int last_;  // length of the text before the change being checked
};

const TypedLengthValidator* limitOf(const QLineEdit* box) {
    return dynamic_cast<const TypedLengthValidator*>(box->validator());
}

}  // namespace

int TextLength(const QString& text, LengthUnit unit) {
    if (unit == LengthUnit::Characters)
        return int(text.size());
    int n = 0;
    for (char32_t c : text.toUcs4())
        n += std::max(1, text::charByteWidth(c));
    return n;
}

void SetTypedMaxLength(QLineEdit* box, int length, LengthUnit unit) {
    box->setMaxLength(32767);  // Qt's own limit would cut what the program writes
    box->setValidator(new TypedLengthValidator(box, length, unit));
}

int TypedMaxLength(const QLineEdit* box) {
    if (const auto* v = limitOf(box))
        return v->length();
    return box->maxLength();
}

LengthUnit TypedLengthUnit(const QLineEdit* box) {
    const auto* v = limitOf(box);
    return v ? v->unit() : LengthUnit::Characters;
}

}  // namespace pelkan::ui
