#!/usr/bin/env python3
# Writes the pay document report files (pay lists and payslips) into data/reports/.
# Usage: python3 tools/reports/paydocs.py [folder]; the files in data/reports/ are its output.
import sys, os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reportkit import MINCHO, GOTHIC, text, field, box, line, write as write_in  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else "data/reports"


def summary(name, x, y, w, h, value, fmt, **kw):
    d = {"type": "summary", "name": name, "function": "sum", "x": x, "y": y, "w": w, "h": h,
         "value": value, "format": fmt, "align": "right"}
    d.update(kw)
    return d


def kintai_value(table, k, flag):
    v = "{%s.勤怠%d}" % (table, k)
    # Paid leave kept in quarter days shows two decimals; other attendance as it is.
    return ("If %s = 0 Then '' Else If {@%s} = %d Then ToText(%s, 2) Else ToText(%s, '#,##0.##')"
            % (v, flag, k, v, v))


def selection(table):
    return ("{%s.計算月} = ToNumber({@Tuki}) and (If {@ID} = '' Then True Else {%s.職員ID} = ToNumber({@ID}))"
            " and (If {@Syozoku} = '' Then True Else {%s.所属名} = {@Syozoku})" % (table, table, table))


def report(title, paper, orientation, table, formulas, sort, body):
    d = {"pelkanReport": 1, "title": title,
         "page": {"paper": paper, "orientation": orientation,
                  "margins": {"top": 567, "bottom": 567, "left": 567, "right": 567}},
         "font": {"name": MINCHO, "size": 8},
         "data": {"tables": [{"name": table}]},
         "selection": selection(table),
         "formulas": formulas,
         "sort": sort}
    d.update(body)
    return d


def write(name, d):
    write_in(OUT, name, d)


# ---------------------------------------------------------------- pay lists
LIST_W = 15704            # A4 landscape inside the margins
# Every amount and every total holds nine digits with commas (999,999,999): 770 twips in the
# item columns' 7-point type, 880 in the totals' 8-point type.
LEFT_W, LABEL_W, COL_W = 1700, 400, 840
COLS = 15
ROW_H = 220
X0 = LEFT_W + LABEL_W
XT = X0 + COLS * COL_W
TOT_W = LIST_W - XT
AMOUNT = {"name": MINCHO, "size": 7}


def pay_list(n, bonus):
    table = "賞与" if bonus else "給与（月次）"
    rows = []  # (label, [(caption formula, value column, kind)])
    if not bonus:
        rows.append(("勤怠", [("T%d" % k, k, "kintai") for k in range(1, 16)]))
    for label, stem, base in (("支給", "支給", 0), ("控除", "控除", n)):
        items = list(range(1, n + 1))
        for part in (items[:15], items[15:]):
            rows.append((label, [("T%d" % (20 + base + k), k, stem) for k in part]))
    while len(rows) < 5:
        rows.append(("", []))
    if bonus:
        totals = ["支給合計", "振込支給額", "控除合計", "現金支給額", "差引支給額"]
    else:
        totals = ["差引支給額", "支給合計", "振込支給額", "控除合計", "現金支給額"]
    height = ROW_H * len(rows)

    formulas = {"ID": "''", "Syozoku": "''", "Jigyosyo": "''", "Tuki": "''", "Title": "''"}
    if not bonus:
        formulas["yukyuflag"] = "0"
        for k in range(1, 16):
            formulas["T%d" % k] = "''"
    for k in range(21, 21 + 2 * n):
        formulas["T%d" % k] = "''"

    header = [
        field("タイトル", 0, 0, LIST_W, 420, "{@Title}", align="center", font={"name": GOTHIC, "size": 14, "bold": True}),
        field("事業所名", 0, 460, 8000, 260, "{@Jigyosyo}", font={"name": MINCHO, "size": 10}),
        field("頁", LIST_W - 3000, 460, 3000, 260, "ToText(PageNumber, 0) & ' / ' & ToText(TotalPageCount, 0)",
              align="right"),
    ]
    top = 780
    header.append(box(0, top, LIST_W, height, 0.75))
    header.append(text(40, top, LEFT_W - 40, ROW_H, "職員ID"))
    header.append(text(40, top + ROW_H, LEFT_W - 40, ROW_H, "氏　名"))
    for r, (label, cells) in enumerate(rows):
        y = top + r * ROW_H
        header.append(text(LEFT_W, y, LABEL_W, ROW_H, label, align="center"))
        for c, (cap, _, _) in enumerate(cells):
            header.append(field(cap, X0 + c * COL_W, y, COL_W - 30, ROW_H, "{@%s}" % cap, align="right",
                                font={"name": MINCHO, "size": 6.5}))
        header.append(text(XT, y, TOT_W - 30, ROW_H, totals[r], align="right"))
        if r:
            header.append(line(LEFT_W, y, LIST_W, y, 0.25, "dot"))
    header.append(line(LEFT_W, top, LEFT_W, top + height, 0.5))
    header.append(line(XT, top, XT, top + height, 0.5))

    def amounts(band, sums):
        items = []
        for r, (_, cells) in enumerate(rows):
            y = r * ROW_H + 30
            for c, (_, col, kind) in enumerate(cells):
                x = X0 + c * COL_W
                name = ("勤怠%d" if kind == "kintai" else kind + "%d") % col
                v = "{%s.%s}" % (table, name)
                if sums:
                    fmt = "#,##0.##" if kind == "kintai" else "#,##0"
                    # totals beyond nine digits print smaller rather than into their neighbour
                    items.append(summary(band + name, x, y, COL_W - 30, ROW_H, v, fmt, blankWhenZero=True,
                                         font=AMOUNT, fit=True))
                elif kind == "kintai":
                    items.append(field(name, x, y, COL_W - 30, ROW_H, kintai_value(table, col, "yukyuflag"),
                                       align="right", font=AMOUNT))
                else:
                    items.append(field(name, x, y, COL_W - 30, ROW_H, v, format="#,##0", blankWhenZero=True,
                                       align="right", font=AMOUNT))
            t = "{%s.%s}" % (table, totals[r])
            if sums:
                items.append(summary(band + totals[r], XT, y, TOT_W - 30, ROW_H, t, "#,##0", fit=True))
            else:
                # one employee's sums of many large items pass nine digits too
                items.append(field(totals[r], XT, y, TOT_W - 30, ROW_H, t, format="#,##0", align="right", fit=True))
        return items

    detail = [field("職員ID", 40, 30, LEFT_W - 40, ROW_H, "{%s.職員ID}" % table),
              field("氏名", 40, 30 + ROW_H, LEFT_W - 80, ROW_H, "{%s.氏名}" % table, fit=True)]
    detail += amounts("", False)
    detail.append(line(0, height + 60, LIST_W, height + 60, 0.25, "dot"))

    def totals_band(band, caption, scope):
        items = [text(40, 30, LEFT_W - 40, ROW_H, caption, font={"name": GOTHIC, "size": 8, "bold": True}),
                 {"type": "summary", "name": band + "人数", "function": "count", "x": 40, "y": 30 + ROW_H,
                  "w": LEFT_W - 200, "h": ROW_H, "format": "#,##0人", "align": "left"}]
        items += amounts(band, True)
        items.append(line(0, 10, LIST_W, 10, 0.75))
        items.append(line(0, height + 60, LIST_W, height + 60, 0.75))
        return {"height": height + 100, "items": items}

    group = {"by": "{%s.所属名}" % table,
             "header": {"height": 300, "items": [
                 text(0, 20, 700, 260, "所属：", font={"name": GOTHIC, "size": 9}),
                 field("所属名", 700, 20, 6000, 260, "{%s.所属名}" % table, font={"name": GOTHIC, "size": 9})]},
             "footer": totals_band("所属計", "所属計", "group")}
    body = {"groups": [group],
            "pageHeader": {"height": top + height + 60, "items": header},
            "detail": {"height": height + 100, "items": detail},
            "reportFooter": totals_band("総合計", "総 合 計", "report"),
            "pageFooter": {"height": 300, "items": [
                field("印刷日", LIST_W - 3000, 40, 3000, 260, "PrintDate", format="yyyy/mm/dd", align="right")]}}
    title = "支給控除一覧（賞与）" if bonus else "支給控除一覧（給与）"
    return report(title, "A4", "landscape", table, formulas, [{"by": "{%s.職員ID}" % table}], body)


# ---------------------------------------------------------------- payslips
SLIP_W, SLIP_H = 10772, 7200
BL = 450                    # block label column
CELL = (SLIP_W - BL) // 10  # ten cells a row
CAP_H, VAL_H = 230, 270


def payslip(n, bonus, ruled, a4, password):
    table = "賞与" if bonus else "給与（月次）"
    items = []
    items.append(field("支給分", 0, 60, 3200, 340, "{@SikyuBun}", font={"name": MINCHO, "size": 11}))
    items.append(field("タイトル", 3200, 0, 4372, 420, "{@Title}", align="center",
                       font={"name": GOTHIC, "size": 15, "bold": True}))
    items.append(field("事業所名", 7572, 60, 3200, 340, "{@Jigyosyo}", align="right", font={"name": MINCHO, "size": 10},
                       fit=True))
    items.append(text(0, 480, 500, 280, "所属"))
    items.append(field("所属名", 500, 480, 3300, 280, "{%s.所属名}" % table))
    items.append(text(3900, 480, 700, 280, "職員ID"))
    items.append(field("職員ID", 4600, 480, 1200, 280, "{%s.職員ID}" % table))
    items.append(field("氏名", 5900, 440, 4240, 340, "{%s.氏名}" % table, align="right",
                       font={"name": MINCHO, "size": 12}, fit=True))
    items.append(text(10200, 440, 572, 340, "様", font={"name": MINCHO, "size": 12}))
    if ruled:
        items.append(line(5900, 790, SLIP_W, 790, 0.5))

    y = 880
    blocks = []
    if not bonus:
        blocks.append(("勤　怠", [("Kintai(%d)" % k, "kintai", k) for k in range(1, 21)]))
    blocks.append(("支　給", [("Sikyu(%d)" % k, "支給", k) for k in range(1, n + 1)]))
    blocks.append(("控　除", [("Kojo(%d)" % k, "控除", k) for k in range(1, n + 1)]))
    for label, cells in blocks:
        rows = (len(cells) + 9) // 10
        h = rows * (CAP_H + VAL_H)
        items.append(text(0, y, BL, h, label, align="center", vertical=True,
                          font={"name": GOTHIC, "size": 9, "bold": True}))
        if ruled:
            items.append(box(0, y, SLIP_W, h, 0.75))
            items.append(line(BL, y, BL, y + h, 0.5))
        if ruled:
            # The cells' grid as long lines: one row boundary, one caption rule and one column
            # rule each, rather than a box per cell, so a page stays light to draw.
            pair = CAP_H + VAL_H
            for r in range(rows):
                n_in_row = min(10, len(cells) - r * 10)
                ry = y + r * pair
                if r:
                    items.append(line(BL, ry, SLIP_W, ry, 0.25))
                items.append(line(BL, ry + CAP_H, BL + n_in_row * CELL, ry + CAP_H, 0.25, "dot"))
            for c in range(1, 10):
                depth = sum(1 for r in range(rows) if len(cells) - r * 10 > c)
                full = sum(1 for r in range(rows) if len(cells) - r * 10 >= c)
                items.append(line(BL + c * CELL, y, BL + c * CELL, y + max(depth, full) * pair, 0.25))
        for i, (cap, kind, k) in enumerate(cells):
            r, c = divmod(i, 10)
            x = BL + c * CELL
            cy = y + r * (CAP_H + VAL_H)
            items.append(field(cap, x + 20, cy, CELL - 40, CAP_H, "{@%s}" % cap, align="center",
                               font={"name": MINCHO, "size": 7}))
            col = ("勤怠%d" if kind == "kintai" else kind + "%d") % k
            if kind == "kintai":
                items.append(field(col, x + 20, cy + CAP_H, CELL - 60, VAL_H, kintai_value(table, k, "YukyuFlag"),
                                   align="right"))
            else:
                items.append(field(col, x + 20, cy + CAP_H, CELL - 60, VAL_H, "{%s.%s}" % (table, col),
                                   format="#,##0", blankWhenZero=True, align="right"))
        y += h + 100

    totals = ["支給合計", "控除合計", "差引支給額", "振込支給額", "現金支給額"]
    tw = (SLIP_W - BL) // 5
    items.append(text(0, y, BL, CAP_H + VAL_H, "合計", align="center", font={"name": GOTHIC, "size": 9, "bold": True}))
    for i, t in enumerate(totals):
        x = BL + i * tw
        items.append(text(x + 20, y, tw - 40, CAP_H, t, align="center"))
        bold = t == "差引支給額"
        items.append(field(t, x + 20, y + CAP_H, tw - 80, VAL_H, "{%s.%s}" % (table, t), format="#,##0",
                           align="right", font={"name": GOTHIC if bold else MINCHO, "size": 10 if bold else 9,
                                                "bold": bold}))
        if ruled:
            items.append(box(x, y, tw, CAP_H + VAL_H, 0.5 if not bold else 1.0))
            items.append(line(x, y + CAP_H, x + tw, y + CAP_H, 0.25, "dot"))
    if ruled:
        items.append(box(0, y, SLIP_W, CAP_H + VAL_H, 0.75))
    y += CAP_H + VAL_H + 120
    if password:
        items.append(field("パスワード案内", 0, y, 7000, 260, "{@PasswordTitle}"))
        items.append(field("パスワード", 0, y + 260, 7000, 300, "{@Password}", font={"name": GOTHIC, "size": 11}))
    if ruled and a4:
        # where the sheet is cut between two slips
        items.append(line(0, SLIP_H - 60, SLIP_W, SLIP_H - 60, 0.25, "dash"))

    formulas = {"ID": "''", "Syozoku": "''", "Jigyosyo": "''", "Tuki": "''", "Title": "''", "SikyuBun": "''"}
    if not bonus:
        formulas["YukyuFlag"] = "0"
        for k in range(1, 21):
            formulas["Kintai(%d)" % k] = "''"
    for k in range(1, n + 1):
        formulas["Sikyu(%d)" % k] = "''"
    for k in range(1, n + 1):
        formulas["Kojo(%d)" % k] = "''"
    if password:
        formulas["PasswordTitle"] = "''"
        formulas["Password"] = "''"
    body = {"detail": {"height": SLIP_H, "items": items}}
    title = "賞与明細書" if bonus else "給与明細書"
    sort = [{"by": "{%s.所属名}" % table}, {"by": "{%s.職員ID}" % table}]
    return report(title, "A4" if a4 else "A5", "portrait" if a4 else "landscape", table, formulas, sort, body)


def main():
    for n, suffix in ((20, ""), (24, "24"), (30, "30")):
        write("支給控除一覧（給与）%s.rpt" % suffix, pay_list(n, False))
        for ruled, frame in ((True, "（線付き）"), (False, "（線なし）")):
            for a4 in (True, False):
                paper = "" if a4 else ("A5_" if suffix else "A5")
                write("給与明細書%s%s%s.rpt" % (frame, paper, suffix),
                      payslip(n, False, ruled, a4, ruled and n == 30))
    write("支給控除一覧（賞与）.rpt", pay_list(20, True))
    for ruled, frame in ((True, "（線付き）"), (False, "（線なし）")):
        for a4 in (True, False):
            write("賞与明細書%s%s.rpt" % (frame, "" if a4 else "A5"), payslip(20, True, ruled, a4, False))


if __name__ == "__main__":
    main()
