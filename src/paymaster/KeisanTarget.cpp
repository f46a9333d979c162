#include "paymaster/KeisanTarget.h"

#include "paymaster/PayCalc.h"

namespace pelkan::paymaster {

namespace {
QList<KeisanTarget*>& targets() {
    static QList<KeisanTarget*> list;
    return list;
}
}  // namespace

KeisanTarget::~KeisanTarget() { UnregisterKeisanTarget(this); }

void RegisterKeisanTarget(KeisanTarget* t) {
    if (!targets().contains(t))
        targets().append(t);
}
void UnregisterKeisanTarget(KeisanTarget* t) { targets().removeAll(t); }

KeisanTarget* FindKeisanTarget() {
    for (KeisanTarget* t : targets())
        if (t->formName().toLower().contains(QStringLiteral("frmtou1")))
            return t;
    return nullptr;
}

BatchOutcome RunBatch(KeisanTarget* target, const BatchChoice& c, Progress* progress) {
    BatchOutcome out;
    if (!(c.nenpo || c.gekkyu || c.nikkyu || c.jikyu) || (c.option != 0 && c.option != 1)) {
        out.message = kChooseTargets;
        return out;
    }
    if (target) {
        if (c.option == 0) {
            if (target->listIndex() == -1) {
                out.message = kNobodyShown;
                return out;
            }
            if (!target->KyuyoMasterLoad()) {
                out.ran = true;
                return out;
            }
            target->Keisan();
            target->Zangyo();
            target->KyuyoMasterSave();
            ++out.saved;
        } else {
            const int n = target->listCount();
            for (int i = 0; i < n; ++i) {
                target->setListIndex(i);
                // A failed load leaves the previous employee shown: never save it as this one.
                const bool loaded = target->KyuyoMasterLoad();
                const PayType p = PayTypeOf(target->lblKyuyo());
                const bool included = loaded && ((p == PayType::Nenpo && c.nenpo) || (p == PayType::Gekkyu && c.gekkyu) ||
                                                 (p == PayType::Nikkyu && c.nikkyu) || (p == PayType::Jikyu && c.jikyu));
                if (included) {
                    target->Keisan();
                    target->Zangyo();
                    target->KyuyoMasterSave();
                    ++out.saved;
                }
                out.visited = i + 1;
                if (!stepOn(progress, i + 1, n) && i + 1 < n) {
                    out.stopped = true;
                    out.message = StoppedText(n, i + 1);
                    return out;
                }
            }
        }
    }
    out.ran = true;
    return out;
}

}  // namespace pelkan::paymaster
