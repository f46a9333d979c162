#!/usr/bin/env python3
# Writes the department summary report files into data/reports/.
# Usage: python3 tools/reports/summary.py [folder]; the five 部門別集計 files are its output.
# Each department (then 総部門合計) starts a page: its item rows by pay account and pay type from
# 部門別集計, then its insurance figures from 部門別集計保険.
import sys, os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reportkit import MINCHO, GOTHIC, text, field, box, line, write as write_in  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else "data/reports"
T = "部門別集計"
H = "部門別集計保険"

PAGE_W = 10772                 # A4 portrait inside the margins
LABEL_W = 1750
COL_W = (PAGE_W - LABEL_W) // 11
VALUES = ["俸給年俸集計値", "俸給月給集計値", "俸給日給集計値", "俸給時給集計値", "俸給合計",
          "賃金年俸集計値", "賃金月給集計値", "賃金日給集計値", "賃金時給集計値", "賃金合計", "総合計"]
HEADS = ["年　俸", "月　給", "日　給", "時　給", "合　計"]


def col_x(i):
    return LABEL_W + i * COL_W


def page_header(bonus):
    date = "{@SikyuBi}" if bonus else "{@SikyuBI}"
    items = [
        field("タイトル", 0, 0, PAGE_W, 420, "{@SyukeiTitle}", align="center",
              font={"name": GOTHIC, "size": 15, "bold": True}),
        field("事業所名", 0, 480, 5400, 260, "{@Jigyosyo}", font={"name": MINCHO, "size": 10}, fit=True),
        field("支給分", 5400, 480, PAGE_W - 5400, 260, "{@SikyuBun} & '　' & %s" % date, align="right",
              font={"name": MINCHO, "size": 10}, fit=True),
        text(0, 800, 700, 280, "所属：", font={"name": GOTHIC, "size": 10, "bold": True}),
        field("所属名", 700, 800, 6000, 280, "{%s.所属名}" % T, font={"name": GOTHIC, "size": 10, "bold": True}),
        field("頁", PAGE_W - 2000, 800, 2000, 280, "ToText(PageNumber, 0) & ' / ' & ToText(TotalPageCount, 0)",
              align="right", fit=True),
    ]
    top, tier = 1120, 220
    items.append(box(0, top, PAGE_W, 2 * tier, 0.75))
    items.append(text(0, top, LABEL_W, 2 * tier, "項　　目", align="center"))
    for block, caption in ((0, "俸　　　給"), (5, "賃　　　金")):
        items.append(text(col_x(block), top, 5 * COL_W, tier, caption, align="center"))
        items.append(line(col_x(block), top + tier, col_x(block + 5), top + tier, 0.25))
        for i, head in enumerate(HEADS):
            items.append(text(col_x(block + i), top + tier, COL_W, tier, head, align="center"))
    items.append(text(col_x(10), top, PAGE_W - col_x(10), 2 * tier, "総 合 計", align="center"))
    for i in range(11):
        y1 = top if i in (0, 5, 10) else top + tier
        items.append(line(col_x(i), y1, col_x(i), top + 2 * tier, 0.5 if i in (0, 5, 10) else 0.25))
    return {"height": top + 2 * tier + 20, "items": items}


def detail(row_h, size):
    items = [field("項目名", 40, 0, LABEL_W - 60, row_h, "{%s.項目名}" % T, font={"name": MINCHO, "size": size})]
    for i, col in enumerate(VALUES):
        bold = i in (4, 9, 10)
        items.append(field(col, col_x(i) + 20, 0, COL_W - 60, row_h, "{%s.%s}" % (T, col), align="right",
                           font={"name": GOTHIC if bold else MINCHO, "size": size, "bold": bold}, fit=True))
    for i in range(11):
        items.append(line(col_x(i), 0, col_x(i), row_h, 0.5 if i in (0, 5, 10) else 0.25))
    items.append(line(0, row_h, PAGE_W, row_h, 0.25, "dot"))
    return {"height": row_h, "items": items}


SECTION = "(If {%s.分類番号} >= 3 Then 3 Else {%s.分類番号})" % (T, T)


def section_header():
    caption = ("If %s = 0 Then '【勤　怠】' Else If %s = 1 Then '【支　給】' Else If %s = 2 Then '【控　除】' "
               "Else '【支払・人数】'") % (SECTION, SECTION, SECTION)
    return {"height": 230, "items": [
        field("区分", 40, 10, LABEL_W, 210, caption, font={"name": GOTHIC, "size": 8, "bold": True}),
        line(0, 229, PAGE_W, 229, 0.5)]}


def hoken_table(y, title, heads, rows):
    # rows: (label, [(column, format)]) under heads; a None column prints nothing.
    lw, cw, rh = 2600, 1900, 230
    items = [text(0, y, 4000, 260, title, font={"name": GOTHIC, "size": 9, "bold": True})]
    y += 280
    n = len(heads)
    items.append(box(0, y, lw + n * cw, rh * (len(rows) + 1), 0.75))
    for i, head in enumerate(heads):
        items.append(text(lw + i * cw, y, cw, rh, head, align="center"))
        items.append(line(lw + i * cw, y, lw + i * cw, y + rh * (len(rows) + 1), 0.25))
    for r, (label, cols) in enumerate(rows):
        ry = y + rh * (r + 1)
        items.append(line(0, ry, lw + n * cw, ry, 0.25))
        items.append(text(60, ry, lw - 60, rh, label))
        for i, (col, fmt) in enumerate(cols):
            if col is None:
                continue
            items.append(field(col, lw + i * cw + 40, ry, cw - 100, rh, "{%s.%s}" % (H, col), format=fmt,
                               align="right", fit=True))
    return items, y + rh * (len(rows) + 1) + 120


def hoken_footer(bonus):
    n = "#,##0"
    items, y = hoken_table(120, "労働保険", ["人　数", "支給合計", "うち雇用保険対象外"], [
        ("労災保険（常用）", [("労災常用人数", n), ("労災常用金額", n), ("労災常用金額（対象外）", n)]),
        ("労災保険（臨時）", [("労災臨時人数", n), ("労災臨時金額", n), ("労災臨時金額（対象外）", n)]),
        ("雇用保険", [("雇用保険人数", n), ("雇用保険金額", n), ("雇用保険金額（対象外）", n)]),
        ("　うち高年齢", [("内雇用高齢人数", n), ("内雇用高齢金額", n), ("内雇用高齢金額（対象外）", n)]),
    ])
    if bonus:
        more, y = hoken_table(y, "社会保険（標準賞与額）", ["人　数", "標準賞与額", "保険料"], [
            ("健康保険（介護保険あり）", [("社保人数", n), ("社保支給額", n), ("社保特別保険料", "#,##0.00")]),
            ("健康保険（介護保険なし）", [("介護保険人数", n), ("介護保険支給額", n), ("介護保険料", "#,##0.00")]),
            ("厚生年金保険", [("年金人数", n), ("年金支給額", n), ("年金特別保険料", "#,##0.00")]),
            ("子ども・子育て拠出金", [("児童拠出人数", n), (None, n), ("児童拠出額", "#,##0.00")]),
        ])
        items += more
    return {"height": y, "items": items}


def summary_report(bonus, row_h, size):
    kind = "賞与" if bonus else "給与"
    formulas = {"Jigyosyo": "''", "SyukeiTitle": "''", "SikyuBun": "''"}
    formulas["SikyuBi" if bonus else "SikyuBI"] = "''"
    # The grand total comes after every department.
    dept = "(If {%s.所属名} = '総部門合計' Then '2' Else '1') & {%s.所属名}" % (T, T)
    return {
        "pelkanReport": 1,
        "title": kind + "部門別集計",
        "page": {"paper": "A4", "orientation": "portrait",
                 "margins": {"top": 567, "bottom": 567, "left": 567, "right": 567}},
        "font": {"name": MINCHO, "size": 8},
        "data": {"tables": [{"name": T},
                            {"name": H, "join": "left", "on": "%s.所属名 = %s.所属名" % (T, H)}]},
        "formulas": formulas,
        "sort": [{"by": "{%s.分類番号}" % T}, {"by": "{%s.項目番号}" % T}],
        "groups": [
            {"by": dept, "header": {"height": 0, "newPageBefore": True, "items": []}, "footer": hoken_footer(bonus)},
            {"by": SECTION, "header": section_header(), "footer": {"height": 60, "items": []}},
        ],
        "pageHeader": page_header(bonus),
        "detail": detail(row_h, size),
        "pageFooter": {"height": 300, "items": [
            field("印刷日", PAGE_W - 3000, 40, 3000, 260, "PrintDate", format="yyyy/mm/dd", align="right", fit=True)]},
    }


def write(name, d):
    write_in(OUT, name, d)


def main():
    # Rows a department has at most: 20 attendance items, the pay and deduction lines, 5 more;
    # the row height lets the larger layouts keep a department on as few pages as the smaller.
    write("給与部門別集計.rpt", summary_report(False, 190, 7))
    write("給与部門別集計24.rpt", summary_report(False, 175, 6.5))
    write("給与部門別集計30.rpt", summary_report(False, 155, 6))
    write("賞与部門別集計.rpt", summary_report(True, 210, 7.5))
    write("賞与部門別集計30.rpt", summary_report(True, 210, 7.5))


main()
