#include "platform/ui/TypedLength.h"

#include <QValidator>

namespace pelkan::ui {

namespace {

class TypedLengthValidator : public QValidator {
public:
    TypedLengthValidator(QLineEdit* box, int length) : QValidator(box), box_(box), length_(length), last_(box->text().size()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t.size(); });
    }
    int length() const { return length_; }
    State validate(QString& input, int&) const override {
        // The program's own writes reset the box's modified state before they are checked.
        if (!box_->isModified() || input.size() <= length_ || input.size() <= last_)
            return Acceptable;
        return Invalid;
    }

private:
    QLineEdit* box_;
    int length_;
    qsizetype last_;  // length of the text before the change being checked
};

}  // namespace

void SetTypedMaxLength(QLineEdit* box, int length) {
    box->setMaxLength(32767);  // Qt's own limit would cut what the program writes
    box->setValidator(new TypedLengthValidator(box, length));
}

int TypedMaxLength(const QLineEdit* box) {
    if (const auto* v = dynamic_cast<const TypedLengthValidator*>(box->validator()))
        return v->length();
    return box->maxLength();
}

}  // namespace pelkan::ui
