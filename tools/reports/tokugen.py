#!/usr/bin/env python3
# Writes the record book of the 1999 special reduction (平成11年事績簿.rpt) into data/reports/.
# Usage: python3 tools/reports/tokugen.py [folder]; the file in data/reports/ is its output.
import json, os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "data/reports"
MINCHO = "ＭＳ 明朝"

# The grid's columns: heading lines, the field, its width in twips.
COLUMNS = [
    (["氏　　名"], "氏名", 2400),
    (["旧税額表", "適用税額"], "適用税額", 1300),
    (["給与特別", "調整控除額"], "調整控除額", 1300),
    (["１回控除額"], "控除1", 1300),
    (["２回控除額"], "控除2", 1300),
    (["３回控除額"], "控除3", 1300),
    (["控除残額"], "控除残額", 1300),
]
ROW = 330
HEAD = 600


def text(x, y, w, h, t, **kw):
    d = {"type": "text", "x": x, "y": y, "w": w, "h": h, "text": t}
    d.update(kw)
    return d


def line(x1, y1, x2, y2, lw=0.5):
    return {"type": "line", "x1": x1, "y1": y1, "x2": x2, "y2": y2, "lineWidth": lw}


def amount(col):
    # An amount not yet set (a round that has not run) prints blank, as the screen shows it.
    f = "{特別減税.%s}" % col
    return "If IsNull(%s) Then '' Else ToText(%s, '#,##0')" % (f, f)


def report():
    width = sum(c[2] for c in COLUMNS)
    header = [
        text(0, 0, width, 420, "平成１１年　特別減税事績簿", name="Title", align="center",
             font={"size": 14, "bold": True}),
        {"type": "field", "name": "Jigyosyo", "x": 0, "y": 520, "w": 6000, "h": 300, "value": "{@Jigyosyo}",
         "fit": True},
        {"type": "field", "name": "Page", "x": width - 2000, "y": 520, "w": 2000, "h": 300,
         "value": "ToText(PageNumber) & ' 頁'", "align": "right"},
    ]
    top = 900
    detail = []
    x = 0
    for heads, col, w in COLUMNS:
        if len(heads) == 1:
            header.append(text(x, top, w, HEAD, heads[0], name="H" + col, align="center"))
        else:
            header.append(text(x, top, w, HEAD // 2, heads[0], name="H" + col, align="center"))
            header.append(text(x, top + HEAD // 2, w, HEAD // 2, heads[1], name="H" + col + "2", align="center"))
        value = "{特別減税.氏名}" if col == "氏名" else amount(col)
        detail.append({"type": "field", "name": col, "x": x + 60, "y": 0, "w": w - 120, "h": ROW,
                       "value": value, "align": "left" if col == "氏名" else "right"})
        header.append(line(x, top, x, top + HEAD))
        detail.append(line(x, 0, x, ROW))
        x += w
    header.append(line(x, top, x, top + HEAD))
    detail.append(line(x, 0, x, ROW))
    header += [line(0, top, width, top, 1), line(0, top + HEAD, width, top + HEAD, 1)]
    detail.append(line(0, ROW, width, ROW))
    return {
        "pelkanReport": 1,
        "title": "平成11年事績簿",
        "page": {"paper": "A4", "orientation": "portrait",
                 "margins": {"top": 720, "bottom": 720, "left": 720, "right": 720}},
        "font": {"name": MINCHO, "size": 9},
        "data": {"tables": [{"name": "特別減税"}]},
        "formulas": {"Jigyosyo": "''"},
        "pageHeader": {"height": top + HEAD, "items": header},
        "detail": {"height": ROW, "items": detail},
    }


os.makedirs(OUT, exist_ok=True)
with open(os.path.join(OUT, "平成11年事績簿.rpt"), "w", encoding="utf-8") as f:
    json.dump(report(), f, ensure_ascii=False, indent=1)
    f.write("\n")
