#!/usr/bin/env python3
"""Writes the small starting inputs of the fuzz targets into fuzz/seeds/<target>/."""
import os

here = os.path.dirname(os.path.abspath(__file__))


def cp(text):
    return text.encode("cp932")


def field(text, width):
    b = cp(text)[:width]
    return b + b" " * (width - len(b))


def values(rows):
    out = b""
    for row in rows:
        parts = []
        for v in row:
            if v is None:
                parts.append(b"")
            elif isinstance(v, (int, float)):
                parts.append(str(v).encode())
            else:
                parts.append(b'"' + cp(v) + b'"')
        out += b",".join(parts) + b"\r\n"
    return out


def put(target, name, data):
    folder = os.path.join(here, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# CP932 texts: ASCII, half-width kana, double-byte, NEC and IBM extensions, a lone lead byte.
put("cp932", "mixed", cp("ＡＢＣ 保全履歴 ｱｲｳ ①Ⅱ㈱ ~\\") + b"\x81")
put("cp932", "ibm", b"\xfa\x40\xfa\x55\xed\x40\xee\xfc\x87\x40")

put("value_reader", "lines", values([["保全", 12, None, "a,b"], ["", " 前後の空白 "]]) + b'"open\r\n3.5 ,x"y"z\n')

shared = values([["項目" + str(k)] for k in range(1, 201)])
put("settings", "shared", shared)
put("settings", "short", values([["C:/データ/"], ["1"]]))

history = bytearray(b" " * 3648 + b"\0\0")
history[60:120] = field("ポンプ異常", 60)
history[120:180] = field("軸受交換済み", 60)
history[180:208] = field("2024/04/01", 28)
for i, text in [(3, "M-001"), (4, "第一工場"), (27, "2024/04/01"), (28, "09:30")]:
    history[180 + 28 * i:208 + 28 * i] = field(text, 28)
history[2448:2568] = field("https://example.invalid/保全", 120)
put("history_record", "record", bytes(history))
put("history_record", "short", cp("途中で切れた記録") + b"\x82")

ledger = bytearray(b"\0" * 5205)
for k, text in [(0, "M-001"), (1, "第一工場"), (4, "射出成形機"), (23, "1")]:
    ledger[28 * k:28 * k + 28] = field(text, 28)
ledger[1288:1295] = field("点検", 7)
for m, mark in [(1, "○"), (2, "●"), (3, "△"), (4, "×")]:
    o = 1827 + 2 * (1 + 7 * m)
    ledger[o:o + 2] = cp(mark)
put("ledger_record", "record", bytes(ledger))

put("item_list", "list", b"\x02" + values([[1, "ポンプ"], ["A", "モーター"], [None, "弁"], [None, ""]]))
put("item_list", "unterminated", b"\x07" + values([[1, "ポンプ"], [2, "軸受"]]))

index = values([["M" + str(j), "第" + str(j) + "工場", "", "", "", "", "1", "", "", ""] for j in range(1, 4)])
put("ledger_index", "three", b"\x03" + index)
put("ledger_index", "short", b"\x05" + index)

put("overwrite_notices", "two", values([["20260407093000-00ab", "Ma保全履歴.dat", 2, "2026/04/07 09:30"],
                                        ["20260407093100-00cd", "Ma設備台帳.dat", 17, "2026/04/07 09:31"]])
    + b'"cut","Ma')
put("ledger_keys", "numbers", "\n".join(["A001", "B002", "A001", "", "Q＂1", "C003"]).encode("utf-8"))

# The history's value lists (seeds/history_value_lists/four_jobs.lst) carry a digest of their own
# bytes that this script cannot make: that seed was written by HistoryValueLists::fileText.
