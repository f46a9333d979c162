#!/usr/bin/env python3
# Writes the ledger and withholding summary report files into data/reports/: the wage ledgers,
# the withholding books of every year, the year-end list, the year-end registration lists,
# the summary check lists and the summary breakdowns.
# Usage: python3 tools/reports/ledgers.py [folder]; the files in data/reports/ are its output.
import json, sys, os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import paydocs  # the shared layout helpers
from paydocs import text, field, box, line, MINCHO, GOTHIC

OUT = sys.argv[1] if len(sys.argv) > 1 else "data/reports"
LAND_W = 15704            # A4 landscape inside the margins
PORT_W = 10772            # A4 portrait inside the margins
ROW_H = 230


def summary(name, x, y, w, h, value, fmt="#,##0", **kw):
    return paydocs.summary(name, x, y, w, h, value, fmt, **kw)


def report(title, orientation, tables, formulas, body, sort=None, selection=None, font=8):
    d = {"pelkanReport": 1, "title": title,
         "page": {"paper": "A4", "orientation": orientation,
                  "margins": {"top": 567, "bottom": 567, "left": 567, "right": 567}},
         "font": {"name": MINCHO, "size": font},
         "data": {"tables": tables},
         "formulas": formulas}
    if selection:
        d["selection"] = selection
    if sort:
        d["sort"] = [{"by": s} for s in sort]
    d.update(body)
    return d


def write(name, d):
    paydocs.OUT = OUT
    paydocs.write(name, d)


def page_footer(width):
    return {"height": 300, "items": [
        field("頁", 3000, 40, width - 6000, 260, "ToText(PageNumber, 0) & ' / ' & ToText(TotalPageCount, 0)",
              align="center"),
        field("印刷日", width - 3000, 40, 3000, 260, "PrintDate", format="yyyy/mm/dd", align="right")]}


def heading(width, title_value, y=0):
    return [field("タイトル", 0, y, width, 420, title_value, align="center",
                  font={"name": GOTHIC, "size": 14, "bold": True}),
            field("事業所名", 0, y + 460, 8000, 260, "{@Jigyosyo}", font={"name": MINCHO, "size": 10})]


def columns_band(cols, y, height, kind, width):
    """cols: (caption, value, w, format); kind 'caption', 'value' or a summary band name."""
    items, x = [], 0
    for cap, value, w, fmt in cols:
        if kind == "caption":
            items.append(text(x, y, w - 30, height, cap, align="center"))
        elif kind == "value":
            kw = {"align": "right"} if fmt else {"fit": True}
            if fmt:
                kw["format"] = fmt
                kw["blankWhenZero"] = True
            items.append(field(cap, x + 20, y, w - 60, height, value, **kw))
        elif fmt and value:
            items.append(summary(kind + cap, x + 20, y, w - 60, height, value, fmt))
        x += w
        if kind == "caption" and x < width:
            items.append(line(x, y, x, y + height, 0.25))
    return items


def table_bands(cols, page_w, title_value, caption_h):
    """The page header with the column captions and the detail line of a list."""
    width = sum(c[2] for c in cols)
    header = heading(page_w, title_value)
    header.append(box(0, 800, width, caption_h, 0.75))
    header += columns_band(cols, 800, caption_h, "caption", width)
    detail = columns_band(cols, 10, ROW_H, "value", width)
    detail.append(line(0, ROW_H + 20, width, ROW_H + 20, 0.25, "dot"))
    return width, header, detail


# ---------------------------------------------------------------- wage ledgers
# Fifteen item columns and a column of its own for the net, transfer and cash pay beside them;
# every amount and every total holds nine digits with commas (999,999,999): 770 twips in the
# item columns' 7-point type, 880 in the net pay column's 8-point type. A month's net pay of ten
# digits (sixteen nine-digit items give one) and the year's totals print smaller where wider.
LABEL_W, CELL_W, CELLS = 1500, 880, 15
AMOUNT = {"name": MINCHO, "size": 7}


def wage_ledger(n, bonus):
    t = "印刷用賃金台帳"
    # (caption formula number, value column) per cell, rows of CELLS cells
    if bonus or n == 20:
        pay = [(k, "支給%d" % k) for k in range(1, 21)]
        ded = [(20 + k, "控除%d" % k) for k in range(1, 21)]
    elif n == 24:
        pay = [(k, "支給%d" % k) for k in range(1, 21)] + [(40 + k, "支給%d" % (20 + k)) for k in range(1, 5)]
        ded = [(20 + k, "控除%d" % k) for k in range(1, 21)] + [(44 + k, "控除%d" % (20 + k)) for k in range(1, 5)]
    else:
        pay = [(k, "支給%d" % k) for k in range(1, 31)]
        ded = [(30 + k, "控除%d" % k) for k in range(1, 31)]
    rows = []
    for label, cells in (("支給", pay), ("控除", ded)):
        for i in range(0, len(cells), CELLS):
            rows.append((label, cells[i:i + CELLS]))
    totals = [("差引支給額", "差引支給額"), ("振込支給額", "振込支給額"), ("現金支給額", "現金支給額")]
    height = ROW_H * len(rows)
    total_w = LAND_W - LABEL_W - CELLS * CELL_W
    x_tot = LABEL_W + CELLS * CELL_W

    header = heading(LAND_W, "{@Title}")
    top = 800
    header.append(box(0, top, LAND_W, ROW_H * 2 + height, 0.75))
    header.append(text(40, top, LABEL_W - 60, ROW_H, "月・支給日"))
    if not bonus:
        header.append(text(40, top + ROW_H, LABEL_W - 60, ROW_H, "出勤・有給"))
    y0 = top + ROW_H * 2
    for r, (label, cells) in enumerate(rows):
        y = y0 + r * ROW_H
        header.append(text(40, y, LABEL_W - 80, ROW_H, label, align="right"))
        for c, (num, _) in enumerate(cells):
            header.append(field("T%d" % num, LABEL_W + c * CELL_W, y, CELL_W - 30, ROW_H, "{@T%d}" % num,
                                align="right", font={"name": MINCHO, "size": 6}))
        if r < len(totals):
            header.append(text(x_tot, y, total_w - 30, ROW_H, totals[r][0], align="right"))
        header.append(line(0, y, LAND_W, y, 0.25, "dot"))
    header.append(line(LABEL_W, top, LABEL_W, top + ROW_H * 2 + height, 0.5))
    header.append(line(x_tot, top + ROW_H * 2, x_tot, top + ROW_H * 2 + height, 0.25))

    def values(band, sums):
        items = []
        if not sums:
            items.append(field("月", 40, 20, 400, ROW_H, "ToText({%s.計算月}, 0) & '月'" % t))
            items.append(field("支給日", 440, 20, LABEL_W - 440, ROW_H, "{%s.支給日}" % t))
            if not bonus:
                items.append(field("出勤日数", 40, 20 + ROW_H, 700, ROW_H, "{%s.出勤日数}" % t))
                items.append(field("有給日数", 740, 20 + ROW_H, LABEL_W - 740, ROW_H, "{%s.有給日数}" % t))
                items.append(field("出勤回数", LABEL_W, 20 + ROW_H, 3000, ROW_H,
                                   "If {%s.（出勤回数）} = '' Then '' Else '出勤回数 ' & {%s.（出勤回数）}" % (t, t)))
        for r, (_, cells) in enumerate(rows):
            y = 20 + (r + 2) * ROW_H
            for c, (_, col) in enumerate(cells):
                v = "{%s.%s}" % (t, col)
                x = LABEL_W + c * CELL_W
                if sums:
                    # a year of nine-digit months prints smaller rather than into its neighbour
                    items.append(summary(band + col, x, y, CELL_W - 40, ROW_H, v, blankWhenZero=True, font=AMOUNT,
                                         fit=True))
                else:
                    items.append(field(col, x, y, CELL_W - 40, ROW_H, v, format="#,##0", blankWhenZero=True,
                                       align="right", font=AMOUNT))
            if r < len(totals):
                v = "{%s.%s}" % (t, totals[r][1])
                if sums:
                    items.append(summary(band + totals[r][1], x_tot, y, total_w - 40, ROW_H, v, fit=True))
                else:
                    items.append(field(totals[r][1], x_tot, y, total_w - 40, ROW_H, v, format="#,##0",
                                       blankWhenZero=True, align="right", fit=True))
        return items

    band_h = ROW_H * 2 + height + 60
    detail = values("", False) + [line(0, band_h - 10, LAND_W, band_h - 10, 0.25)]
    footer = [text(40, 20, LABEL_W, ROW_H, "合　計", font={"name": GOTHIC, "size": 9, "bold": True})]
    footer += values("計", True)
    footer.append(line(0, band_h - 10, LAND_W, band_h - 10, 0.75))
    group = {"by": "{%s.職員ID}" % t,
             "header": {"height": 320, "newPageBefore": True, "items": [
                 text(0, 30, 700, 260, "職員ID", font={"name": GOTHIC, "size": 9}),
                 field("職員ID", 700, 30, 1000, 260, "{%s.職員ID}" % t, font={"name": GOTHIC, "size": 9}),
                 text(1900, 30, 600, 260, "氏名", font={"name": GOTHIC, "size": 9}),
                 field("氏名", 2500, 30, 3500, 260, "{%s.氏名}" % t, font={"name": GOTHIC, "size": 10}),
                 text(6200, 30, 600, 260, "所属", font={"name": GOTHIC, "size": 9}),
                 field("所属名", 6800, 30, 3500, 260, "{%s.所属名}" % t),
                 text(10500, 30, 600, 260, "配属", font={"name": GOTHIC, "size": 9}),
                 field("配属名", 11100, 30, 3500, 260, "{%s.配属名}" % t)]},
             "footer": {"height": band_h, "items": footer}}
    formulas = {"Jigyosyo": "''", "Title": "''"}
    for k in range(1, 61):
        formulas["T%d" % k] = "''"
    body = {"groups": [group],
            "pageHeader": {"height": top + ROW_H * 2 + height + 60, "items": header},
            "detail": {"height": band_h, "items": detail},
            "pageFooter": page_footer(LAND_W)}
    return report("賞与賃金台帳" if bonus else "給与賃金台帳", "landscape", [{"name": t}], formulas, body,
                  sort=["{%s.計算月}" % t])


# ---------------------------------------------------------------- withholding book
def withholding_book(suffix):
    t = "印刷用源泉徴収簿"
    k = "基本情報"
    n = "年調"
    tables = [{"name": t}, {"name": k, "join": "left", "on": "%s.職員ID = %s.職員ID" % (t, k)},
              {"name": n, "join": "left", "on": "%s.職員ID = %s.職員ID" % (t, n)}]
    kind = "{%s.給与・賞与}" % t
    # The columns fill the portrait page inside its margins, the tax column last.
    cols = [("区分", "If %s = 0 Then '給与' Else '賞与'" % kind, 700, None),
            ("月", "ToText({%s.計算月}, 0) & '月'" % t, 600, None),
            ("支給日", "{%s.支給日}" % t, 1900, None),
            ("総支給金額", "{%s.総支給額}" % t, 1600, "#,##0"),
            ("社会保険料等の控除額", "{%s.社保控除額}" % t, 1600, "#,##0"),
            ("社会保険料等控除後の金額", "{%s.総支給額} - {%s.社保控除額}" % (t, t), 1800, "#,##0"),
            ("扶養親族等の数", "{%s.扶養者数}" % t, 900, "#,##0"),
            ("算出税額", "{%s.算出税額}" % t, PORT_W - 9100, "#,##0")]
    width, header, detail = table_bands(cols, PORT_W, "{@Title}", 420)
    for it in header:  # the long captions take two lines
        if it["type"] == "text" and it["y"] == 800:
            it["wrap"] = True
    left = {}
    x = 0
    for cap, _, w, _ in cols:
        left[cap] = (x, w)
        x += w

    def part_sum(label, kv, y):
        items = [text(0, y, left["総支給金額"][0] - 100, ROW_H, label, align="center")]
        for cap, value in (("総支給金額", "{%s.総支給額}" % t), ("社会保険料等の控除額", "{%s.社保控除額}" % t),
                           ("社会保険料等控除後の金額", "{%s.総支給額} - {%s.社保控除額}" % (t, t)),
                           ("算出税額", "{%s.算出税額}" % t)):
            x, w = left[cap]
            name = {"総支給金額": "総支給額", "社会保険料等の控除額": "社保控除額", "社会保険料等控除後の金額": "控除後",
                    "算出税額": "税額"}[cap]
            items.append(summary(label + name, x + 20, y, w - 60, ROW_H,
                                 "If %s = %d Then %s Else 0" % (kind, kv, value)))
        return items

    def previous_payer(y):
        # A joiner's previous payer has his line, so that the year-end block's totals add up from
        # the lines above it; it stays empty for everyone else.
        when = "If {%s.前職総支給額} <> 0 Then " % n
        items = [field("前職分見出し", 0, y, left["総支給金額"][0] - 100, ROW_H, when + "'前職分' Else ''", align="center")]
        for cap, name, value in (("総支給金額", "総支給額", "{%s.前職総支給額}" % n),
                                 ("社会保険料等の控除額", "社保控除額", "{%s.前職社保控除}" % n),
                                 ("社会保険料等控除後の金額", "控除後", "{%s.前職総支給額} - {%s.前職社保控除}" % (n, n)),
                                 ("算出税額", "税額", "{%s.前職所得税}" % n)):
            x, w = left[cap]
            items.append(field("前職分" + name, x + 20, y, w - 60, ROW_H, when + value + " Else ''",
                               format="#,##0;△#,##0", align="right"))
        return items

    foot = part_sum("給与・手当等 計", 0, 20) + part_sum("賞与等 計", 1, 20 + ROW_H) + previous_payer(20 + ROW_H * 2)
    foot.append(line(0, 20, width, 20, 0.5))
    y = 40 + ROW_H * 3 + 120
    foot.append(text(0, y, 3000, ROW_H, "年末調整", font={"name": GOTHIC, "size": 9, "bold": True}))
    # The year-end block below that heading is each year's own, line by line as its year-end row
    # keeps it: it is kept in the shipped file of the year and taken over from there.
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "reports")
    kept = json.load(open(os.path.join(shipped, "源泉徴収簿%s.rpt" % suffix), encoding="utf-8"))
    kept_foot = kept["groups"][0]["footer"]
    foot += kept_foot["items"][len(foot):]
    foot_h = kept_foot["height"]
    group = {"by": "{%s.職員ID}" % t,
             "header": {"height": 600, "newPageBefore": True, "items": [
                 text(0, 20, 800, 260, "職員ID"),
                 field("職員ID", 800, 20, 1200, 260, "{%s.職員ID}" % t),
                 text(2100, 20, 600, 260, "氏名"),
                 field("氏名", 2700, 20, 3500, 260, "{%s.名字} & '　' & {%s.名前}" % (k, k),
                       font={"name": MINCHO, "size": 11}),
                 text(6300, 20, 900, 260, "生年月日"),
                 field("生年月日", 7200, 20, 3500, 260, "{%s.生年月日}" % t),
                 text(0, 300, 800, 260, "所属"),
                 field("所属名", 800, 300, 3500, 260, "{%s.所属名}" % k),
                 text(4400, 300, 600, 260, "住所"),
                 field("住所", 5000, 300, 5700, 260, "{%s.住所１} & {%s.住所２}" % (k, k), fit=True)]},
             "footer": {"height": foot_h, "items": foot}}
    formulas = {"Title": "''", "Jigyosyo": "''"}
    formulas.update({k: v for k, v in kept["formulas"].items() if k not in formulas})
    body = {"groups": [group],
            "pageHeader": {"height": 1280, "items": header},
            "detail": {"height": ROW_H + 40, "items": detail},
            "pageFooter": page_footer(PORT_W)}
    return report("源泉徴収簿", "portrait", tables, formulas, body, sort=[kind, "{%s.計算月}" % t])


# ---------------------------------------------------------------- year-end list
def nencho_list():
    n = "年調"
    tables = [{"name": n}]
    cols = [("職員ID", "{%s.職員ID}" % n, 900, None), ("氏名", "{%s.氏名}" % n, 2000, None),
            ("所属", "{%s.所属名}" % n, 1500, None),
            ("総支払額", "{%s.総支払額}" % n, 1300, "#,##0"), ("源泉徴収税額", "{%s.源泉所得税計}" % n, 1300, "#,##0"),
            ("給与所得控除後", "{%s.給与控除後}" % n, 1300, "#,##0"), ("社会保険料", "{%s.社保控除計}" % n, 1200, "#,##0"),
            ("所得控除計", "{%s.各種控除計}" % n, 1200, "#,##0"), ("課税所得", "{%s.課税対象額}" % n, 1200, "#,##0"),
            ("年調年税額", "{%s.差引年税額}" % n, 1200, "#,##0"),
            ("超過・不足額", "{%s.差引超過不足額}" % n, 1300, "#,##0;△#,##0"),
            ("状態", "{%s.年調}" % n, 1000, None)]
    width, header, detail = table_bands(cols, LAND_W, "'年末調整一覧表'", 300)
    foot = [text(0, 20, 2900, ROW_H, "合　計", font={"name": GOTHIC, "size": 9, "bold": True})]
    foot += columns_band(cols, 20, ROW_H, "総", width)
    foot.append(line(0, 10, width, 10, 0.75))
    body = {"pageHeader": {"height": 1160, "items": header},
            "detail": {"height": ROW_H + 30, "items": detail},
            "reportFooter": {"height": ROW_H + 60, "items": foot},
            "pageFooter": page_footer(LAND_W)}
    return report("年調一覧表", "landscape", tables, {"Jigyosyo": "''"}, body,
                  sort=["{%s.所属名}" % n, "{%s.職員ID}" % n])


# ---------------------------------------------------------------- year-end registration list
def nencho_touroku(title):
    k, c, n = "基本情報", "計算区分", "年調"
    tables = [{"name": k}, {"name": c, "on": "%s.職員ID = %s.職員ID" % (k, c)},
              {"name": n, "join": "left", "on": "%s.職員ID = %s.職員ID" % (k, n)}]
    amounts = [("前職支払額", "前職総支給額"), ("前職社会保険料", "前職社保控除"), ("前職源泉徴収税額", "前職所得税"),
               ("社会保険料（申告分）", "社保申告分"), ("小規模企業共済等", "小規模共済"), ("生命保険料控除", "生命保険控除"),
               ("個人年金保険料", "個人年金控除"), ("地震保険料控除", "損害保険控除"), ("旧長期損害保険料", "長期損害保険料"),
               ("配偶者特別控除", "特別配偶控除"), ("配偶者の合計所得", "特別配偶合計所得"), ("住宅借入金等特別控除", "住宅控除"),
               ("非課税差額", "非課税差額")]
    items = [field("職員ID", 0, 20, 900, 260, "{%s.職員ID}" % k),
             field("氏名", 1000, 20, 3000, 260, "{%s.名字} & '　' & {%s.名前}" % (k, k), font={"name": MINCHO, "size": 10}),
             field("所属名", 4100, 20, 2500, 260, "{%s.所属名}" % k),
             field("状態", 6700, 20, 1500, 260, "{%s.年調}" % n)]
    per_row = 4
    cw = PORT_W // per_row
    for i, (cap, col) in enumerate(amounts):
        r, cc = divmod(i, per_row)
        x, y = cc * cw, 320 + r * ROW_H
        items.append(text(x + 100, y, cw - 1250, ROW_H, cap, font={"name": MINCHO, "size": 7}))
        items.append(field(col, x + cw - 1150, y, 1050, ROW_H, "{%s.%s}" % (n, col), format="#,##0", align="right"))
    y = 320 + ((len(amounts) + per_row - 1) // per_row) * ROW_H
    items.append(text(100, y, 900, ROW_H, "摘要"))
    items.append(field("摘要欄１", 1000, y, 4800, ROW_H, "{%s.摘要欄１}" % n))
    items.append(field("摘要欄２", 5900, y, 4800, ROW_H, "{%s.摘要欄２}" % n))
    items.append(line(0, y + ROW_H + 40, PORT_W, y + ROW_H + 40, 0.25))
    header = heading(PORT_W, "'年末調整登録一覧表'")
    body = {"pageHeader": {"height": 800, "items": header},
            "detail": {"height": y + ROW_H + 80, "items": items},
            "pageFooter": page_footer(PORT_W)}
    sel = ("if {@Syozoku} = '' and {@ID} = '' then ({基本情報.所属名} <> '' or  {基本情報.職員ID} <> 0) and "
           "{計算区分.在職状況} = 0 else if {@Syozoku} <> '' and {@ID} = '' then {基本情報.所属名} = {@Syozoku} and "
           "{計算区分.在職状況} = 0 else if {@ID} <> '' and {@Syozoku} = '' then {基本情報.職員ID} = ToNumber({@ID}) and "
           "{計算区分.在職状況} = 0 else {基本情報.所属名} = {@Syozoku} and  {基本情報.職員ID} = ToNumber({@ID}) and "
           "{計算区分.在職状況} = 0")
    return report(title, "portrait", tables, {"Jigyosyo": "''", "ID": "''", "Syozoku": "''"}, body,
                  sort=["{%s.ﾌﾘｶﾞﾅ}" % k, "{%s.職員ID}" % k], selection=sel)


# ---------------------------------------------------------------- summary check list
def check_list(by_department):
    t, k = "印刷用源泉徴収簿", "基本情報"
    tables = [{"name": t}, {"name": k, "join": "left", "on": "%s.職員ID = %s.職員ID" % (t, k)}]
    kind = "{%s.給与・賞与}" % t

    def part(col, kv):
        return "If %s = %d Then {%s.%s} Else 0" % (kind, kv, t, col)
    cols = [("職員ID", "{%s.職員ID}" % t, 900, None),
            ("氏名", "{%s.名字} & '　' & {%s.名前}" % (k, k), 2200, None),
            ("給与支給額", part("総支給額", 0), 1500, "#,##0"), ("給与社保", part("社保控除額", 0), 1300, "#,##0"),
            ("給与税額", part("算出税額", 0), 1300, "#,##0"),
            ("賞与支給額", part("総支給額", 1), 1500, "#,##0"), ("賞与社保", part("社保控除額", 1), 1300, "#,##0"),
            ("賞与税額", part("算出税額", 1), 1300, "#,##0"),
            ("支給額計", "{%s.総支給額}" % t, 1500, "#,##0"), ("税額計", "{%s.算出税額}" % t, 1300, "#,##0")]
    width = sum(c[2] for c in cols)
    header = heading(LAND_W, "'源泉総括個別チェック'")
    header.append(box(0, 800, width, 300, 0.75))
    header += columns_band(cols, 800, 300, "caption", width)
    # One line an employee: the employee group's footer sums its rows.
    line_items = [field("職員ID", 20, 10, 860, ROW_H, "{%s.職員ID}" % t),
                  field("氏名", 920, 10, 2140, ROW_H, cols[1][1])]
    line_items += [i for i in columns_band(cols, 10, ROW_H, "員", width) if i["type"] == "summary"]
    emp = {"by": "{%s.職員ID}" % t, "header": {"height": 0, "items": []},
           "footer": {"height": ROW_H + 30, "items": line_items}}
    total = [text(0, 20, 3000, ROW_H, "合　計", font={"name": GOTHIC, "size": 9, "bold": True})]
    total += columns_band(cols, 20, ROW_H, "総", width)
    total.append(line(0, 10, width, 10, 0.75))
    groups = [emp]
    if by_department:
        dept_total = [text(0, 20, 900, ROW_H, "所属計", font={"name": GOTHIC, "size": 9, "bold": True}),
                      field("所属名", 900, 20, 2200, ROW_H, "{%s.所属名}" % k)]
        dept_total += columns_band(cols, 20, ROW_H, "部", width)
        dept_total.append(line(0, 10, width, 10, 0.5))
        groups = [{"by": "{%s.所属名}" % k,
                   "header": {"height": 300, "newPageBefore": True, "items": [
                       text(0, 20, 700, 260, "所属：", font={"name": GOTHIC, "size": 9}),
                       field("所属名", 700, 20, 5000, 260, "{%s.所属名}" % k, font={"name": GOTHIC, "size": 9})]},
                   "footer": {"height": ROW_H + 60, "items": dept_total}}, emp]
    body = {"groups": groups,
            "pageHeader": {"height": 1160, "items": header},
            "detail": {"height": 0, "items": []},
            "reportFooter": {"height": ROW_H + 60, "items": total},
            "pageFooter": page_footer(LAND_W)}
    return report("源泉総括個別チェック", "landscape", tables, {"Jigyosyo": "''"}, body)


# ---------------------------------------------------------------- summary breakdown
def breakdown(by_department):
    t = "印刷用源泉総括表"
    kind = "{%s.給与・賞与}" % t
    cols = [("区分", "If %s = 0 Then '給与' Else '賞与'" % kind, 900, None),
            ("支給日", "{%s.支給日}" % t, 1600, None),
            ("人員", "{%s.月毎人員}" % t, 900, "#,##0"),
            ("支給金額", "{%s.総支給額}" % t, 1800, "#,##0"),
            ("社会保険料等", "{%s.社保控除額}" % t, 1600, "#,##0"),
            ("算出税額", "{%s.算出税額}" % t, 1600, "#,##0"),
            ("差引税額", "{%s.差引税額}" % t, 1600, "#,##0;△#,##0")]
    width, header, detail = table_bands(cols, PORT_W, "'源泉徴収税額内訳票'", 300)
    scope = "部" if by_department else "総"
    foot = [text(0, 20, 2500, ROW_H, "合　計", font={"name": GOTHIC, "size": 9, "bold": True})]
    foot += columns_band(cols, 20, ROW_H, scope, width)
    foot.append(line(0, 10, width, 10, 0.75))
    y = 40 + ROW_H + 120
    foot.append(text(0, y, 3000, ROW_H, "年末調整", font={"name": GOTHIC, "size": 9, "bold": True}))
    # The shortfall is named by its caption: no sign beside it, as beside the refund.
    ye = [("総員", "総員", "#,##0人"), ("年調年税額", "差引年税額", "#,##0"), ("税額のない者", "税無人員", "#,##0人"),
          ("不足額の人員", "不足人員", "#,##0人"), ("不足額", "不足額", "#,##0;#,##0"),
          ("超過額の人員", "超過人員", "#,##0人"), ("超過額", "超過額", "#,##0;△#,##0")]
    for i, (cap, col, fmt) in enumerate(ye):
        cy = y + ROW_H * (1 + i // 2)
        cx = (i % 2) * (width // 2)
        foot.append(text(cx + 200, cy, 2400, ROW_H, cap))
        foot.append(summary(scope + col, cx + 2600, cy, 1800, ROW_H, "{%s.%s}" % (t, col), fmt))
    y += ROW_H * 5 + 120
    foot.append(text(0, y, 3000, ROW_H, "損金処分", font={"name": GOTHIC, "size": 9, "bold": True}))
    # Each line: its caption and pay date from the text formulas, then the December people, pay
    # and tax of the department's loss-disposal row under the table's columns of the same.
    left = {}
    x = 0
    for cap, _, w, _ in cols:
        left[cap] = (x, w)
        x += w
    for row, (caption, date, kind_, shown_if) in enumerate((("KyuyoSiharai", "KyuyoSiharaiBI", "給与", None),
                                                           ("SyoyoSiharai", "SyoyoSiharaiBi", "賞与",
                                                            "{@SyoyoSiharai} <> ''"))):
        cy = y + ROW_H * (1 + row)
        foot.append(field(caption, 200, cy, left["人員"][0] - 200 - 900, ROW_H, "{@%s}" % caption))
        foot.append(field(date, left["人員"][0] - 900, cy, 900, ROW_H, "{@%s}" % date))
        for cap, col in (("人員", "人員"), ("支給金額", "支給"), ("算出税額", "税額")):
            cx, w = left[cap]
            v = "{%s.%s%s}" % (LOSS, kind_, col)
            value = "If IsNull(%s) Then '' Else ToText(%s, 0)" % (v, v)
            if shown_if:
                value = "If %s Then (%s) Else ''" % (shown_if, value)
            foot.append(field("損金" + kind_ + col, cx + 20, cy, w - 60, ROW_H, value, align="right"))
    foot_h = y + ROW_H * 3 + 60
    # A business's sums reach twelve digits: they print smaller where wide, as the summary's do.
    for it in detail + foot:
        if it.get("type") in ("field", "summary") and "印刷用源泉総括" in str(it.get("value", "")):
            it.setdefault("fit", True)
    body = {"pageHeader": {"height": 1160, "items": header},
            "detail": {"height": ROW_H + 40, "items": detail},
            "pageFooter": page_footer(PORT_W)}
    formulas = {"Jigyosyo": "''", "KyuyoSiharai": "''", "KyuyoSiharaiBI": "''", "SyoyoSiharai": "''",
                "SyoyoSiharaiBi": "''"}
    if by_department:
        body["groups"] = [{"by": "{%s.所属名}" % t,
                           "header": {"height": 300, "newPageBefore": True, "items": [
                               text(0, 20, 700, 260, "所属：", font={"name": GOTHIC, "size": 9}),
                               field("所属名", 700, 20, 5000, 260, "{%s.所属名}" % t,
                                     font={"name": GOTHIC, "size": 9})]},
                           "footer": {"height": foot_h, "items": foot}}]
        sort = None
    else:
        body["reportFooter"] = {"height": foot_h, "items": foot}
        sort = None
    # The rows keep the order they were written in: months, then the bonus dates.
    d = report("源泉総括内訳票", "portrait", [{"name": t}], formulas, body, sort=sort)
    d["data"] = {"sql": breakdown_sql(t)}
    return d


LOSS = "印刷用源泉総括損失"


def breakdown_sql(t):
    """The breakdown rows, each with its department's loss-disposal figures. A print may append
    that row twice (two bonus dates in December); the figures are the same, taken once."""
    cols = ["(SELECT Max([{l}].[{c}]) FROM [{l}] WHERE Nz([{l}].[所属名], '') = Nz([{t}].[所属名], '')) "
            "AS [{l}.{c}]".format(l=LOSS, t=t, c=c)
            for c in ("給与支給", "給与税額", "給与人員", "賞与支給", "賞与税額", "賞与人員")]
    return "SELECT [%s].*, %s FROM [%s]" % (t, ", ".join(cols), t)


def main():
    write("KDaicho.rpt", wage_ledger(20, False))
    write("KDaicho_24.rpt", wage_ledger(24, False))
    write("給与賃金台帳_30.rpt", wage_ledger(30, False))
    write("SDaicho.rpt", wage_ledger(20, True))
    for suffix in ("_R2", "_H30", "_H26", "_H25", "_H24", "_H23", "_H21", "_H19", ""):
        write("源泉徴収簿%s.rpt" % suffix, withholding_book(suffix))
    write("年調一覧表.rpt", nencho_list())
    for name in ("年調登録_R2", "年調登録_H30", "年調登録_H25", "年調登録_H24", "NenchoTouroku"):
        write(name + ".rpt", nencho_touroku("年末調整登録一覧表"))
    for suffix in ("_H30", "_H23", ""):
        write("源泉総括一覧（全）%s.rpt" % suffix, check_list(False))
        write("源泉総括一覧（部門）%s.rpt" % suffix, check_list(True))
    write("源泉総括内訳（全）.rpt", breakdown(False))
    write("源泉総括内訳（部門）.rpt", breakdown(True))


main()
