# The items and file writing the report generators share (our report format, twips).
import json, os

MINCHO = "ＭＳ 明朝"
GOTHIC = "ＭＳ ゴシック"


def text(x, y, w, h, t, **kw):
    d = {"type": "text", "x": x, "y": y, "w": w, "h": h, "text": t}
    d.update(kw)
    return d


def field(name, x, y, w, h, value, **kw):
    d = {"type": "field", "name": name, "x": x, "y": y, "w": w, "h": h, "value": value}
    d.update(kw)
    return d


def box(x, y, w, h, lw=0.5):
    return {"type": "box", "x": x, "y": y, "w": w, "h": h, "lineWidth": lw}


def line(x1, y1, x2, y2, lw=0.5, style="solid"):
    return {"type": "line", "x1": x1, "y1": y1, "x2": x2, "y2": y2, "lineWidth": lw, "lineStyle": style}


def write(folder, name, d):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        json.dump(d, f, ensure_ascii=False, indent=1)
        f.write("\n")
