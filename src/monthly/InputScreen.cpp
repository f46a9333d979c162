// What the monthly and the bonus input screens share: the list, the number box, the moves.
#include "monthly/InputScreen.h"

namespace pelkan::monthly {

EmployeeQuery ActiveStaffQuery(NameListMode mode, const QString& furigana) {
    EmployeeQuery q;
    q.mode = mode;
    q.furigana = furigana;
    q.inServiceOnly = true;
    return q;
}

QString JoinNotices(QStringList notices) {
    notices.removeAll(QString());
    return notices.join(QStringLiteral("\r\n\r\n"));
}

InputScreen::InputScreen(jet::Database& kyuyo, jet::Database& syokuin, ScreenHooks hooks, NameListRules rules)
    : kyuyo_(kyuyo), syokuin_(syokuin), hooks_(std::move(hooks)), rules_(rules) {}

InputScreen::~InputScreen() = default;

void InputScreen::tell(const QString& text) const {
    if (hooks_.showMsg)
        hooks_.showMsg(text);
}

bool InputScreen::ask(const QString& text) const { return hooks_.askYesNo && hooks_.askYesNo(text); }

bool InputScreen::askCancel(const QString& name) const {
    return ask(name + QStringLiteral("さんの入力をキャンセルします。\r\nよろしいですか？"));
}

bool InputScreen::askDelete(const QString& name, const QString& what, bool confirmed) const {
    return ask(confirmed ? name + QStringLiteral("さんの%1は確定済です。確定済のデータを削除します。\r\nよろしいですか？").arg(what)
                         : name + QStringLiteral("さんの%1を削除します。\r\nよろしいですか？").arg(what));
}

ShownRowScreen InputScreen::shownRowOf(const QString& name, const QString& what, std::function<void()> showTheirs,
                                       std::function<void()> clear) {
    return {name, what, hooks_.askYesNo, [this](const QString& t) { tell(t); }, std::move(showTheirs), std::move(clear),
            hooks_.changed};
}

void InputScreen::enableScreen(bool enabled) {
    if (hooks_.setEnabled)
        hooks_.setEnabled(enabled);
}

EmployeeQuery InputScreen::listQuery(NameListMode mode, const QString& furigana) const {
    return ActiveStaffQuery(mode, furigana);
}

void InputScreen::FillNameList(NameListMode mode, const QString& furigana) {
    if (rules_.emptiedWhenUnreadable)
        names_.clear();
    try {
        names_.fill(ListEmployees(syokuin_, listQuery(mode, furigana)));
    } catch (const std::exception&) {
        // The list stays as it was (or empty, by the rules).
    }
}

void InputScreen::selectEntry(int i) {
    if (!names_.holds(i))
        return;  // no such entry: the selection and the number box stay
    names_.select(i);
    const qint32 id = names_[i].id;
    txtId = rules_.paddedNumber ? QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0')) : QString::number(id);
}

bool InputScreen::Move(int key) {
    if (!saveShown())
        return false;
    const std::optional<int> target = names_.moveTarget(key, [this](const QString& m) { tell(m); });
    if (!target)
        return false;
    if (names_.holds(*target)) {
        names_.select(*target);
        txtId = QString::number(names_[*target].id);  // the moves write the number as it is
    } else if (!rules_.movesToNumberBox) {
        return false;
    }
    dispId.clear();  // saved above
    return ShowStaff();
}

}  // namespace pelkan::monthly
