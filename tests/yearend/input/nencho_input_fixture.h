#pragma once
// The year-end fixture of December 2020 with the year-end input model on it: each test adds its
// staff and rows, answers the model's questions through a script and records what it was told.
#include "yearend/input/FrmNen0.h"
#include "yearend/input/FrmNen0Old.h"
#include "yearend/input/FrmNen0_H25.h"
#include "yearend/input/NenchoInput.h"
#include "yearend/input/NenchoProfileH25.h"
#include "yearend/input/NenchoProfileOld.h"
#include "yearend/nencho_fixture.h"

#include <QStringList>
#include <utility>

namespace pelkan::test {

// The form whose thin class runs the profile, named as the class names it: how the tests name a version.
inline QString formOf(const yearend::NenchoInputProfile& p) {
    using namespace yearend;
    const std::pair<const NenchoInputProfile*, QString> forms[] = {
        {&ProfileR2(), FrmNen0_R2::kFormName},   {&ProfileH30(), FrmNen0_H30::kFormName},
        {&ProfileH25(), FrmNen0_H25::kFormName}, {&ProfileH24(), FrmNen0_H24::kFormName},
        {&ProfileH21(), FrmNen0_H21::kFormName}, {&ProfileH19(), FrmNen0_H19::kFormName},
        {&ProfileNen0(), FrmNen0::kFormName},
    };
    for (const auto& [profile, form] : forms)
        if (profile == &p)
            return form;
    return {};
}

class NenchoInputDb : public NenchoDb {
protected:
    void SetUp() override {
        NenchoDb::SetUp();
        hooks.showMsg = [this](const QString& t) { told << t; };
        hooks.ask = [this](const QString& caption, const QString& t) {
            asked << t;
            captions << caption;
            return answer;
        };
        useProfile(yearend::ProfileR2());
    }
    // The model of another year version, on the same databases and hooks.
    void useProfile(const yearend::NenchoInputProfile& p) {
        model = std::make_unique<yearend::NenchoInput>(kyuyo, syokuin, p, hooks);
    }
    void TearDown() override {
        model.reset();
        NenchoDb::TearDown();
    }
    void person(int id, const QString& sei, const QString& birth = QStringLiteral("S55/05/05")) {
        Person p{id, sei};
        p.birth = birth;
        staff(p);
        syokuin.execute(QStringLiteral("UPDATE [基本情報] SET [配属名] = '本社', [ﾌﾘｶﾞﾅ] = ? WHERE [職員ID] = ?"),
                        {sei == QStringLiteral("山田") ? QStringLiteral("ﾔﾏﾀﾞ") : QStringLiteral("ｽｽﾞｷ"), id});
    }
    // A stored 年調 row from column/value pairs.
    void row(int id, const QList<std::pair<QString, QVariant>>& values) {
        QStringList cols{QStringLiteral("[職員ID]")}, marks{QStringLiteral("?")};
        QVariantList params{id};
        for (const auto& [c, v] : values) {
            cols << u'[' + c + u']';
            marks << QStringLiteral("?");
            params << v;
        }
        kyuyo.execute(QStringLiteral("INSERT INTO [年調] (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')), params);
    }
    void show(int id) {
        model->txtId = QString::number(id);
        model->Load();
    }
    int rows() { return kyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [年調]")).toInt(); }

    yearend::NenchoHooks hooks;
    std::unique_ptr<yearend::NenchoInput> model;
    bool answer = true;
    QStringList told, asked, captions;
};

}  // namespace pelkan::test
