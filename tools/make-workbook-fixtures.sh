#!/usr/bin/env bash
# Regenerates the workbook test fixtures from tests/data/workbook/workbook_fixture.fods with
# LibreOffice in headless mode: workbook_fixture.xlsx and workbook_fixture.xls.
# LibreOffice writes every string as a shared string, so the .xlsx is then given one inline
# string (cell J6, same text) to cover that kind of cell as well.
# long_strings.xls holds 1000 Japanese words and one word of 5000 characters in column A, so
# that its shared-string table runs over many CONTINUE records.
set -euo pipefail

dir="$(cd "$(dirname "$0")/.." && pwd)/tests/data/workbook"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$dir/workbook_fixture.fods" "$work/"
cd "$work"
profile="-env:UserInstallation=file://$work/profile"
soffice --headless "$profile" --convert-to xlsx workbook_fixture.fods >/dev/null
soffice --headless "$profile" --convert-to 'xls:MS Excel 97' workbook_fixture.fods >/dev/null

python3 - <<'PY'
import zipfile
src, dst = "workbook_fixture.xlsx", "inline.xlsx"
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
    for item in zin.infolist():
        data = zin.read(item.filename)
        if item.filename == "xl/worksheets/sheet1.xml":
            text = data.decode("utf-8")
            old = '<c r="J6" s="1" t="s"><v>12</v></c>'
            assert old in text, "cell J6 not found as expected"
            text = text.replace(old, '<c r="J6" s="1" t="inlineStr"><is><t>末尾</t></is></c>')
            data = text.encode("utf-8")
        zout.writestr(item, data)
PY
python3 - <<'PY'
rows = "".join(
    f'<table:table-row><table:table-cell office:value-type="string"><text:p>{text}</text:p></table:table-cell></table:table-row>'
    for text in ["長" * 5000] + [f"項目{i}番" for i in range(1, 1001)])
open("long_strings.fods", "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?><office:document'
    ' xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
    ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
    ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.2"'
    ' office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>'
    f'<table:table table:name="長い">{rows}</table:table></office:spreadsheet></office:body></office:document>')
PY
soffice --headless "$profile" --convert-to 'xls:MS Excel 97' long_strings.fods >/dev/null

mv inline.xlsx "$dir/workbook_fixture.xlsx"
mv workbook_fixture.xls long_strings.xls "$dir/"
echo "written: $dir/workbook_fixture.xlsx $dir/workbook_fixture.xls $dir/long_strings.xls"
