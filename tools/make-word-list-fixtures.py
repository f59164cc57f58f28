#!/usr/bin/env python3
"""Writes the word-list workbook fixtures of the import tests, the same cells as .xlsx and as
.xls (BIFF8 in a compound file), into tests/data/word_list/: words.xlsx and words.xls.

The sheet follows the word-list workbook: rows 1..4 headings, words from row 5; list button k
reads code column 2k and word column 2k+1 for k <= 5, word column k+6 for k >= 6."""
import os
import re
import struct
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "word_list")


def cells():
    c = {(1, 1): "項目リスト", (4, 2): "ID", (4, 3): "工場名"}

    def column(col, words, first=5):
        for i, w in enumerate(words):
            if w is not None:
                c[(first + i, col)] = w

    # k = 1: a code without a word ends the list (the fourth word is not read).
    column(2, ["01", "02", "03", "04"])
    column(3, ["第一工場", "第二工場", None, "第四工場"])
    # k = 2: a code longer than five bytes.
    column(4, ["1234567", "P2"])
    column(5, ["プレス工程", "塗装工程"])
    # k = 3: a code with a character CP932 lacks, a code with a control character.
    column(6, ["01", "C\U0001F600", "0\x073"])
    column(7, ["一", "二", "三"])
    # k = 6: empty from row 5 (column 12).
    # k = 7: a line break, a double quote, blanks around, a tab.
    column(13, ["油圧\nユニット", 'モーター"A"', "  前後空白  ", "タブ\tあり"])
    # k = 8: 30 bytes of double-byte characters, 29 bytes ending in one, a word of 28 bytes.
    column(14, ["あいうえおかきくけこさしすせそ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1あ", "a" * 28])
    # k = 9: a word after an empty row is not read.
    column(15, ["A", None, "B"])
    # k = 10: words with characters CP932 lacks, a word with control characters.
    column(16, ["前", "emoji\U0001F600語", "한국어", "制\x01御\x07", "後"])
    # k = 13: exactly 1000 words (list 16).
    column(19, ["作業%d" % i for i in range(1, 1001)])
    # k = 14: 1001 words.
    column(20, ["種別%d" % i for i in range(1, 1002)])
    return c


def col_name(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def xml_text(text):
    # XML holds no control character but tab and line ends: Excel writes the others as _xHHHH_.
    return re.sub(r"[\x00-\x08\x0b\x0c\x0e-\x1f]", lambda m: "_x%04X_" % ord(m.group()), escape(text))


def write_xlsx(path, c):
    rows = {}
    for (r, col), text in c.items():
        rows.setdefault(r, []).append((col, text))
    data = []
    for r in sorted(rows):
        cs = "".join('<c r="%s%d" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>'
                     % (col_name(col), r, xml_text(text)) for col, text in sorted(rows[r]))
        data.append('<row r="%d">%s</row>' % (r, cs))
    ns = "http://schemas.openxmlformats.org"
    parts = {
        "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="%s/package/2006/content-types"/>' % ns,
        "_rels/.rels": '<?xml version="1.0"?><Relationships xmlns="%s/package/2006/relationships">'
                       '<Relationship Id="rId1" Type="%s/officeDocument/2006/relationships/officeDocument" '
                       'Target="xl/workbook.xml"/></Relationships>' % (ns, ns),
        "xl/workbook.xml": '<?xml version="1.0"?><workbook xmlns="%s/spreadsheetml/2006/main" '
                           'xmlns:r="%s/officeDocument/2006/relationships"><sheets>'
                           '<sheet name="項目" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, ns),
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="%s/package/2006/relationships">'
                                      '<Relationship Id="rId1" Type="%s/officeDocument/2006/relationships/worksheet" '
                                      'Target="worksheets/sheet1.xml"/></Relationships>' % (ns, ns),
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet '
                                    'xmlns="%s/spreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>'
                                    % (ns, "".join(data)),
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text.encode("utf-8"))


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def biff_string(text, with_length=2):
    units = text.encode("utf-16-le")
    head = struct.pack("<H", len(units) // 2) if with_length == 2 else struct.pack("<B", len(units) // 2)
    return head + b"\x01" + units


def write_xls(path, c):
    bof_globals = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0, 1997, 0, 0x0600))
    eof = record(0x000A, b"")
    name = biff_string("項目", with_length=1)
    body = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0, 1997, 0, 0x0600))
    for (r, col), text in sorted(c.items()):
        body += record(0x0204, struct.pack("<HHH", r - 1, col - 1, 15) + biff_string(text))
    body += eof
    sheet_at = len(bof_globals) + 4 + 6 + len(name) + len(eof)
    stream = bof_globals + record(0x0085, struct.pack("<IBB", sheet_at, 0, 0) + name) + eof + body
    stream += b"\x00" * max(0, 4096 - len(stream))  # big enough for the regular sectors
    size = len(stream)

    sector = 512
    n_stream = (size + sector - 1) // sector
    stream += b"\x00" * (n_stream * sector - size)
    n_fat = 1
    while n_stream + 1 + n_fat > n_fat * 128:
        n_fat += 1
    fat = [i + 1 for i in range(n_stream - 1)] + [0xFFFFFFFE, 0xFFFFFFFE] + [0xFFFFFFFD] * n_fat
    fat += [0xFFFFFFFF] * (n_fat * 128 - len(fat))
    dir_at, fat_at = n_stream, n_stream + 1

    def entry(name, kind, child, start, length):
        units = name.encode("utf-16-le") + b"\x00\x00"
        e = units.ljust(64, b"\x00") + struct.pack("<HBB", len(units), kind, 1)
        e += struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, child) + b"\x00" * 36
        return e + struct.pack("<III", start, length, 0)

    empty = b"\x00" * 64 + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
    empty += b"\x00" * 48
    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry("Workbook", 2, 0xFFFFFFFF, 0, size) + empty * 2

    header = bytes.fromhex("D0CF11E0A1B11AE1") + b"\x00" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\x00" * 6
    header += struct.pack("<IIIIIIIII", 0, n_fat, dir_at, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    difat = [fat_at + i for i in range(n_fat)] + [0xFFFFFFFF] * (109 - n_fat)
    header += struct.pack("<109I", *difat)
    assert len(header) == 512 and len(directory) == 512
    with open(path, "wb") as f:
        f.write(header + stream + directory + struct.pack("<%dI" % len(fat), *fat))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    c = cells()
    write_xlsx(os.path.join(OUT, "words.xlsx"), c)
    write_xls(os.path.join(OUT, "words.xls"), c)
    print("written:", os.path.join(OUT, "words.xlsx"), os.path.join(OUT, "words.xls"))
