#include "platform/report/FormulaLexer.h"

#include "platform/report/FormulaNode.h"

#include <QDate>
#include <QDateTime>

namespace report::formula {

void Lexer::skipBlanks() {
    for (;;) {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
        if (i_ + 1 < s_.size() && s_[i_] == QLatin1Char('/') && s_[i_ + 1] == QLatin1Char('/')) {
            while (i_ < s_.size() && s_[i_] != QLatin1Char('\n')) ++i_;
            continue;
        }
        return;
    }
}

Token Lexer::next() {
    skipBlanks();
    Token tok;
    tok.pos = i_;
    if (i_ >= s_.size()) return tok;
    const QChar c = s_[i_];
    if ((c.isDigit() && c.unicode() < 128) ||
        (c == QLatin1Char('.') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_[i_].isDigit() && s_[i_].unicode() < 128)) ++i_;
        if (i_ < s_.size() && s_[i_] == QLatin1Char('.')) {
            ++i_;
            while (i_ < s_.size() && (s_[i_].isDigit() && s_[i_].unicode() < 128)) ++i_;
        }
        tok.kind = Token::Kind::Number;
        tok.text = s_.mid(start, i_ - start);
        tok.value = tok.text.toDouble();
        return tok;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        QString v;
        ++i_;
        for (;;) {
            if (i_ >= s_.size()) failAt(QStringLiteral("文字列の終わりの %1 がありません").arg(c), tok.pos);
            if (s_[i_] == c) {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                    v += c;
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            v += s_[i_++];
        }
        tok.kind = Token::Kind::String;
        tok.text = v;
        tok.value = v;
        return tok;
    }
    if (c == QLatin1Char('#')) {
        const qsizetype end = s_.indexOf(QLatin1Char('#'), i_ + 1);
        if (end < 0) failAt(QStringLiteral("日付の終わりの # がありません"), tok.pos);
        const QString body = s_.mid(i_ + 1, end - i_ - 1).trimmed();
        i_ = end + 1;
        tok.kind = Token::Kind::DateLit;
        tok.text = body;
        tok.value = parseDateLiteral(body);
        if (!tok.value.isValid()) failAt(QStringLiteral("日付 #%1# を読み取れません").arg(body), tok.pos);
        return tok;
    }
    if (c == QLatin1Char('{')) {
        const qsizetype end = s_.indexOf(QLatin1Char('}'), i_ + 1);
        if (end < 0) failAt(QStringLiteral("項目名の終わりの } がありません"), tok.pos);
        const QString body = s_.mid(i_ + 1, end - i_ - 1).trimmed();
        i_ = end + 1;
        if (body.startsWith(QLatin1Char('@'))) {
            tok.kind = Token::Kind::FormulaRef;
            tok.text = body.mid(1).trimmed();
            if (tok.text.isEmpty()) failAt(QStringLiteral("{@} に式の名前がありません"), tok.pos);
            return tok;
        }
        const qsizetype dot = body.indexOf(QLatin1Char('.'));
        if (dot <= 0 || dot == body.size() - 1)
            failAt(QStringLiteral("{%1} は {テーブル名.項目名} の形ではありません").arg(body), tok.pos);
        tok.kind = Token::Kind::Field;
        tok.text = body.left(dot).trimmed();
        tok.lower = body.mid(dot + 1).trimmed();  // the field name
        return tok;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == QLatin1Char('_'))) ++i_;
        tok.kind = Token::Kind::Ident;
        tok.text = s_.mid(start, i_ - start);
        tok.lower = tok.text.toLower();
        return tok;
    }
    static const char* const twoChar[] = {"<>", "<=", ">="};
    for (const char* op : twoChar) {
        if (s_.mid(i_, 2) == QLatin1String(op)) {
            tok.kind = Token::Kind::Sym;
            tok.text = QLatin1String(op);
            i_ += 2;
            return tok;
        }
    }
    if (QStringLiteral("=<>+-*/&()[],").contains(c)) {
        tok.kind = Token::Kind::Sym;
        tok.text = c;
        ++i_;
        return tok;
    }
    failAt(QStringLiteral("「%1」は式に使えない文字です").arg(c), tok.pos);
}

QVariant Lexer::parseDateLiteral(const QString& body) {
    for (const char* f : {"yyyy/M/d H:m:s", "yyyy-M-d H:m:s", "yyyy/M/d H:m", "yyyy-M-d H:m"}) {
        const QDateTime dt = QDateTime::fromString(body, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    for (const char* f : {"yyyy/M/d", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(body, QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

}  // namespace report::formula
