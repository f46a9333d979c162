#pragma once
// A year-end calculation that cannot be completed, with the reason for the user.
#include <QString>
#include <stdexcept>

namespace pelkan::yearend {

class NenchoError : public std::runtime_error {
public:
    explicit NenchoError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace pelkan::yearend
